// RecordingAudioBackend: an audio backend for tests and headless runs that plays nothing and
// records every call — what, which path, the loop flag, the volume in force at the time and the
// effect id — and keeps the state a player would have (current music, paused, volumes).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
 public:
  enum class Kind {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    PreloadEffect,
    PlayEffect,
    StopEffect,
    SetEffectsVolume,
  };

  struct Call {
    Kind kind;
    std::string path;     // empty for calls without one
    bool loop = false;
    float volume = 1.0f;  // music calls: the music volume; effect calls: the effects volume
    unsigned effectId = 0;  // PlayEffect: the id given; StopEffect: the id asked for
  };

  void preloadMusic(const std::string& path) override;
  void playMusic(const std::string& path, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  void preloadEffect(const std::string& path) override;
  // Ids count up from 1 for the life of the backend.
  unsigned playEffect(const std::string& path, bool loop) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float volume) override;

  const std::vector<Call>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<Call> callsOf(Kind kind) const;
  size_t count(Kind kind) const;
  // Paths of the effects played, in order.
  std::vector<std::string> effectsPlayed() const;
  // Forgets the calls; the player state and the id counter carry on.
  void clear() { calls_.clear(); }

  const std::string& currentMusic() const { return music_; }  // empty when stopped
  bool isMusicPlaying() const { return !music_.empty() && !paused_; }
  bool isMusicPaused() const { return paused_; }
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }

 private:
  void record(Kind kind, const std::string& path, bool loop, float volume, unsigned id = 0);

  std::vector<Call> calls_;
  std::string music_;
  bool paused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextEffectId_ = 1;
};

}  // namespace engine
