/*
 * Plays music and effects through SDL_mixer. Sounds are loaded on first use, cached by path and
 * owned by the caches until the backend is destroyed. A path that fails to load is remembered, so
 * it is reported once and not tried again. If the device could not be opened, open_ stays false
 * and the playing and stopping calls do nothing. Effects are known to callers by serial ids, which
 * channelIds_ maps to mixer channels.
 */
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"

namespace engine {
namespace {

int toMixerVolume(float volume) {
  if (!(volume >= 0.0f)) return 0;  // also catches NaN
  // Scales 0..1 to the mixer's 0..128: 0.5 gives 64, and anything above 1 gives 128.
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerAudioBackend::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlMixerAudioBackend::SdlMixerAudioBackend() : channelIds_(kChannels, 0) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("SdlMixerAudioBackend", "no audio subsystem: %s", SDL_GetError());
    return;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    // The mixer may still play WAV/OGG; mp3 files will then fail to load with their own line.
    logWarning("SdlMixerAudioBackend", "no mp3 decoder: %s", Mix_GetError());
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarning("SdlMixerAudioBackend", "no audio device: %s", Mix_GetError());
    // Undoes the earlier steps here, because the destructor returns early when open_ is false.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  // Playback is halted first so that nothing in use is freed, and the sounds are freed while the
  // mixer is still open.
  music_.clear();
  effects_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// How long a decoded effect plays at the mixer's format.
double chunkMilliseconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // With the format unknown, a huge length is returned so that the shortness check lets the sound
  // through.
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 1e9;
  const double bytesPerFrame = double(channels) * double(SDL_AUDIO_BITSIZE(format) / 8);
  // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes make 44100 frames, or 1000
  // ms.
  return double(chunk.alen) / bytesPerFrame / double(frequency) * 1000.0;
}

}  // namespace

void SdlMixerAudioBackend::reportUnplayable(const char* op, const std::string& path,
                                            const std::string& why) {
  // insert() reports true only for a path not yet in the set, which limits the warning to one per
  // path. Music and effects share the set.
  if (unplayable_.insert(path).second) {
    logWarning("SdlMixerAudioBackend", "%s cannot play \"%s\": %s", op, path.c_str(), why.c_str());
  }
}

// Returns a pointer still owned by music_, or null when the music cannot be played; op only names
// the caller in the log.
Mix_Music* SdlMixerAudioBackend::loadMusic(const std::string& path, const char* op) {
  if (!open_ || unplayable_.count(path)) return nullptr;
  if (auto it = music_.find(path); it != music_.end()) return it->second.get();
  const std::string full = Files::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    reportUnplayable(op, path, "file not found");
    return nullptr;
  }
  Mix_Music* music = Mix_LoadMUS(full.c_str());
  if (!music) {
    reportUnplayable(op, path, Mix_GetError());
    return nullptr;
  }
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  // A negative duration means the mixer cannot tell the length, so such music is accepted.
  if (const double seconds = Mix_MusicDuration(music); seconds >= 0 && seconds * 1000 < kShortestSoundMs) {
    Mix_FreeMusic(music);
    reportUnplayable(op, path, "it decodes to " + std::to_string(int(seconds * 1000)) +
                                   " ms of sound; the file may be cut");
    return nullptr;
  }
#endif
  music_.emplace(path, std::unique_ptr<Mix_Music, MusicDeleter>(music));
  return music;
}

// Follows the same steps as loadMusic, with effects_ as the owner of the returned chunk.
Mix_Chunk* SdlMixerAudioBackend::loadEffect(const std::string& path, const char* op) {
  if (!open_ || unplayable_.count(path)) return nullptr;
  if (auto it = effects_.find(path); it != effects_.end()) return it->second.get();
  const std::string full = Files::getInstance()->fullPathForFilename(path);
  if (full.empty()) {
    reportUnplayable(op, path, "file not found");
    return nullptr;
  }
  // The mixer converts the samples to the device's format while loading, which is why the length
  // can be worked out from the byte count.
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (!chunk) {
    reportUnplayable(op, path, Mix_GetError());
    return nullptr;
  }
  // A cut file still "decodes", to a frame or two of nothing.
  if (const double ms = chunkMilliseconds(*chunk); ms < kShortestSoundMs) {
    // No owner holds the chunk yet, so it has to be freed by hand on this path.
    Mix_FreeChunk(chunk);
    reportUnplayable(op, path, "it decodes to " + std::to_string(int(ms)) +
                                   " ms of sound; the file may be cut");
    return nullptr;
  }
  effects_.emplace(path, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk));
  return chunk;
}

void SdlMixerAudioBackend::preloadMusic(const std::string& path) { loadMusic(path, "preloadMusic"); }

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
  Mix_Music* music = loadMusic(path, "playMusic");
  if (!music) return;
  // The mixer counts plays after the first: 0 plays once, -1 repeats until stopped.
  if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
    logWarning("SdlMixerAudioBackend", "\"%s\" did not start: %s", path.c_str(), Mix_GetError());
  }
}

void SdlMixerAudioBackend::stopMusic() {
  if (open_) Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(toMixerVolume(volume));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) { loadEffect(path, "preloadEffect"); }

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* chunk = loadEffect(path, "playEffect");
  if (!chunk) return 0;
  // Channel -1 asks for the first free one; the result is -1 when all are busy.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) {
    logWarning("SdlMixerAudioBackend", "\"%s\" found no free channel", path.c_str());
    return 0;
  }
  // Volume belongs to the channel, so the current effects level is applied to the one just picked.
  Mix_Volume(channel, effectsVolume_);
  const unsigned id = nextSerial_++;
  if (nextSerial_ == 0) nextSerial_ = 1;  // 0 means "did not play"
  // Overwrites the id of the channel's previous sound, so stopping that old id cannot halt the new
  // one.
  channelIds_[channel] = id;
  return id;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
  if (!open_ || id == 0) return -1;
  const auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
  if (it == channelIds_.end()) return -1;
  const int channel = static_cast<int>(it - channelIds_.begin());
  // An id stays in the table after its sound ends, so the channel must also still be playing to
  // count.
  return Mix_Playing(channel) ? channel : -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
  const int channel = channelOf(id);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
  // Stored even when the device is closed, so effectsVolumeInMixerUnits() still reports it.
  effectsVolume_ = toMixerVolume(volume);
  if (open_) Mix_Volume(-1, effectsVolume_);
}

// The mixer counts paused music as playing, so this and isMusicPaused() can both be true.
bool SdlMixerAudioBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

bool SdlMixerAudioBackend::isMusicPaused() const { return open_ && Mix_PausedMusic() != 0; }

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

// Passing -1 reads the volume without changing it.
int SdlMixerAudioBackend::musicVolumeInMixerUnits() const { return open_ ? Mix_VolumeMusic(-1) : 0; }

int SdlMixerAudioBackend::effectsVolumeInMixerUnits() const { return effectsVolume_; }

}  // namespace engine
