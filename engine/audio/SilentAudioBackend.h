// SilentAudioBackend: plays nothing. The audio service uses it until the host sets a real backend,
// so the game can call audio at any time (headless tools, early start-up).
#pragma once

#include "engine/audio/Audio.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
 public:
  void preloadMusic(const std::string&) override {}
  void playMusic(const std::string&, bool) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float) override {}
  void preloadEffect(const std::string&) override {}
  // Effects never play, so there is no id to give.
  unsigned playEffect(const std::string&, bool) override { return 0; }
  void stopEffect(unsigned) override {}
  void setEffectsVolume(float) override {}
};

}  // namespace engine
