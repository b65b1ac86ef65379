/*
 * Forwards music and effect calls to a replaceable backend. The service keeps its own copy of both
 * volumes, so they outlast any one backend.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Services.h"

namespace engine {

Audio* Audio::getInstance() { return &Services::current().audio; }

// Starting with a silent backend lets the forwarding methods call through backend_ without a null
// check.
Audio::Audio() : backend_(std::make_shared<SilentAudioBackend>()) {}

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
  // A null argument goes back to silence, which keeps backend_ non-null.
  backend_ = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
  // The volumes belong to the service: a backend set later plays at the volumes already chosen.
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
}

void Audio::preloadBackgroundMusic(const std::string& path) { backend_->preloadMusic(path); }
void Audio::playBackgroundMusic(const std::string& path, bool loop) { backend_->playMusic(path, loop); }
void Audio::stopBackgroundMusic() { backend_->stopMusic(); }
void Audio::pauseBackgroundMusic() { backend_->pauseMusic(); }
void Audio::resumeBackgroundMusic() { backend_->resumeMusic(); }

void Audio::setBackgroundMusicVolume(float volume) {
  // The clamped value is what gets stored, so a request for 1.5 plays at 1.0 and the getter
  // reports 1.0 too.
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setMusicVolume(musicVolume_);
}

void Audio::preloadEffect(const std::string& path) { backend_->preloadEffect(path); }
unsigned Audio::playEffect(const std::string& path, bool loop) { return backend_->playEffect(path, loop); }
void Audio::stopEffect(unsigned id) { backend_->stopEffect(id); }

void Audio::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
