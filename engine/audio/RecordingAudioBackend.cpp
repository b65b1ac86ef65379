/*
 * Appends an entry to one call list for each player call and updates a small model of the player
 * beside it. The query methods at the end scan that list in call order.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

void RecordingAudioBackend::record(Kind kind, const std::string& path, bool loop, float volume,
                                   unsigned id) {
  calls_.push_back(Call{kind, path, loop, volume, id});
}

void RecordingAudioBackend::preloadMusic(const std::string& path) {
  record(Kind::PreloadMusic, path, false, musicVolume_);
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
  // New music replaces the old and also ends a pause, so isMusicPlaying() turns true for a
  // non-empty path.
  music_ = path;
  paused_ = false;
  record(Kind::PlayMusic, path, loop, musicVolume_);
}

void RecordingAudioBackend::stopMusic() {
  music_.clear();
  paused_ = false;
  record(Kind::StopMusic, {}, false, musicVolume_);
}

void RecordingAudioBackend::pauseMusic() {
  // Pausing with no music leaves the state unpaused, yet the call is still recorded, with an empty
  // path.
  if (!music_.empty()) paused_ = true;
  record(Kind::PauseMusic, music_, false, musicVolume_);
}

void RecordingAudioBackend::resumeMusic() {
  paused_ = false;
  record(Kind::ResumeMusic, music_, false, musicVolume_);
}

void RecordingAudioBackend::setMusicVolume(float volume) {
  // The entry carries the new volume, and later music calls are recorded with it.
  musicVolume_ = volume;
  record(Kind::SetMusicVolume, {}, false, volume);
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
  record(Kind::PreloadEffect, path, false, effectsVolume_);
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
  // The first effect gets id 1, the next 2; 0 is left for effects that could not play.
  const unsigned id = nextEffectId_++;
  record(Kind::PlayEffect, path, loop, effectsVolume_, id);
  return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
  // The id is recorded as given, without checking that such an effect was played.
  record(Kind::StopEffect, {}, false, effectsVolume_, id);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  record(Kind::SetEffectsVolume, {}, false, volume);
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(Kind kind) const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    // Entries are copied, so the result stays valid after clear().
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

size_t RecordingAudioBackend::count(Kind kind) const {
  size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Call& c : calls_) n += c.kind == kind;
  return n;
}

std::vector<std::string> RecordingAudioBackend::effectsPlayed() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (c.kind == Kind::PlayEffect) out.push_back(c.path);
  }
  return out;
}

}  // namespace engine
