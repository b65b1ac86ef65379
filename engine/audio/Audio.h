// Audio: background music and sound effects, played through a backend (SDL_mixer on the desktop,
// a recording backend in tests). Paths are relative to the resource root.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void preloadMusic(const std::string& path) = 0;
  virtual void playMusic(const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  // Returns the id of the playing effect (0 when it could not play).
  virtual unsigned playEffect(const std::string& path, bool loop) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void setEffectsVolume(float volume) = 0;
};

// The engine's audio service: one per process, forwarding to the backend set by the host
// (a silent backend until then). Volumes are 0..1 and remembered here.
class Audio {
 public:
  // Made and replaced by the engine's services object only.
  friend class Services;

  static Audio* getInstance();

  void setBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend* getBackend() const { return backend_.get(); }

  void preloadBackgroundMusic(const std::string& path);
  void playBackgroundMusic(const std::string& path, bool loop = false);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  void preloadEffect(const std::string& path);
  unsigned playEffect(const std::string& path, bool loop = false);
  void stopEffect(unsigned id);
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

 private:
  Audio();
  std::shared_ptr<AudioBackend> backend_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace engine
