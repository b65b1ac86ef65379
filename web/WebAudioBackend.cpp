/*
 * Forwards each music and effect request to the page's Module.zbAudio object, resolving file names
 * to full paths first. Calls without a result share one function that looks the bridge method up
 * by its name string, so those strings must match the bridge's method names. Without a bridge,
 * they do nothing.
 */
#include "web/WebAudioBackend.h"

#include <emscripten.h>

#include "engine/resources/Files.h"

namespace web {

namespace {
// clang-format off
EM_JS(void, zb_audio_call, (const char* method, const char* path, double value), {
  if (Module.zbAudio) Module.zbAudio[UTF8ToString(method)](UTF8ToString(path), value);
});
// Separate from zb_audio_call because the caller needs the effect's id back; 0 comes back when
// there is no bridge.
EM_JS(unsigned, zb_audio_play_effect, (const char* path, int loop), {
  return Module.zbAudio ? Module.zbAudio.playEffect(UTF8ToString(path), loop) : 0;
});
// clang-format on

// The game names sounds relative to the resource root; the bridge reads them from the packed files.
std::string fullPath(const std::string& path) { return engine::Files::getInstance()->fullPathForFilename(path); }
}  // namespace

void WebAudioBackend::preloadMusic(const std::string& path) { zb_audio_call("preload", fullPath(path).c_str(), 0); }
// The loop flag travels in the shared numeric argument, as 1 or 0.
void WebAudioBackend::playMusic(const std::string& path, bool loop) {
  zb_audio_call("playMusic", fullPath(path).c_str(), loop ? 1 : 0);
}
void WebAudioBackend::stopMusic() { zb_audio_call("stopMusic", "", 0); }
void WebAudioBackend::pauseMusic() { zb_audio_call("pauseMusic", "", 0); }
void WebAudioBackend::resumeMusic() { zb_audio_call("resumeMusic", "", 0); }
void WebAudioBackend::setMusicVolume(float volume) { zb_audio_call("setMusicVolume", "", volume); }
void WebAudioBackend::preloadEffect(const std::string& path) { zb_audio_call("preload", fullPath(path).c_str(), 0); }
unsigned WebAudioBackend::playEffect(const std::string& path, bool loop) {
  return zb_audio_play_effect(fullPath(path).c_str(), loop ? 1 : 0);
}
// The id passes as a double, which holds every 32-bit unsigned value exactly.
void WebAudioBackend::stopEffect(unsigned id) { zb_audio_call("stopEffect", "", id); }
void WebAudioBackend::setEffectsVolume(float volume) { zb_audio_call("setEffectsVolume", "", volume); }

}  // namespace web
