// SdlMixerAudioBackend: the desktop's sound, on SDL_mixer.
//
// Music streams from its file (one track at a time, looping with the mixer's own loop count);
// effects are decoded once into a chunk cache and mixed on free channels. An effect's id names
// one playback: it maps to the channel it plays on plus a serial number, so stopping an old id
// never stops a newer sound that reused the channel. Paths are resolved through Files; a file
// that is missing or will not decode (or decodes to less than kShortestSoundMs, as a cut file
// does) gives one log line and plays nothing (effect id 0).
// When the audio device cannot be opened every call is a silent no-op.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  // A sound shorter than this is taken for a broken file: a frame or two of a cut one.
  static constexpr double kShortestSoundMs = 10;

  // Opens the default audio device (SDL_AUDIODRIVER=dummy gives a silent device for tests).
  SdlMixerAudioBackend();
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  bool isOpen() const { return open_; }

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

  // What the mixer is doing, for tests and diagnostics.
  bool isMusicPlaying() const;
  bool isMusicPaused() const;
  bool isEffectPlaying(unsigned id) const;
  int musicVolumeInMixerUnits() const;
  int effectsVolumeInMixerUnits() const;

 private:
  Mix_Music* loadMusic(const std::string& path, const char* op);
  Mix_Chunk* loadEffect(const std::string& path, const char* op);
  // The channel an id is still playing on, or -1 when that playback is over or was replaced.
  int channelOf(unsigned id) const;
  // Logs a missing or undecodable file once per path; later calls stay quiet.
  void reportUnplayable(const char* op, const std::string& path, const std::string& why);

  struct MusicDeleter { void operator()(Mix_Music* music) const; };
  struct ChunkDeleter { void operator()(Mix_Chunk* chunk) const; };

  bool open_ = false;
  std::unordered_map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> music_;
  std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> effects_;
  std::unordered_set<std::string> unplayable_;
  std::vector<unsigned> channelIds_;  // id of the latest playback started on each channel
  unsigned nextSerial_ = 1;
  int effectsVolume_ = 128;
};

}  // namespace engine
