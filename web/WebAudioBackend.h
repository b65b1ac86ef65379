// WebAudioBackend: the game's music and effects through the browser's Web Audio, by way of the
// small bridge in audio-bridge.js (a decoded buffer per file, one looping source for the music,
// one source per effect). Browsers start audio only after a user gesture: the bridge creates its
// context on the first touch or key, and what the game asks for before that is remembered (the
// music starts then; effects asked for earlier are dropped, as they would be late anyway).
#pragma once

#include "engine/audio/Audio.h"

namespace web {

class WebAudioBackend : public engine::AudioBackend {
 public:
  void preloadMusic(const std::string& path) override;
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float volume) override;
};

}  // namespace web
