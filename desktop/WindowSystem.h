// WindowSystem: everything the windowed game needs from SDL2 and SDL_mixer (sound, the window
// with its GL context, events, the clock), behind an interface free of SDL.
//
// SDL2 and SDL_mixer bring some 80 shared libraries; loading them costs a process tens of
// milliseconds before main(). The SDL side is therefore built as a module of its own
// (zunbaro-window.so) that the game loads only when it opens a window, so a headless run never
// loads it.
#pragma once

#include <memory>
#include <string>

#include "desktop/GameInput.h"
#include "engine/base/Geometry.h"

namespace engine {
class AudioBackend;
class Renderer;
}  // namespace engine

namespace desktop {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // SDL_mixer's sound, with the system's audio chatter kept off the terminal.
  virtual std::shared_ptr<engine::AudioBackend> openSound() = 0;
  // False (and `error` says why) when SDL video or the GL ES context is not available.
  virtual bool openWindow(const std::string& title, engine::Size size, std::string& error) = 0;
  virtual std::shared_ptr<engine::Renderer> renderer() = 0;
  // From now on, window events reach `input` as view points of a view of `viewSize`.
  virtual void routeInputTo(GameInput& input, engine::Size viewSize) = 0;
  // Delivers the waiting events. True when the window system may have thrown away what the
  // window showed (exposed, resized, restored): the next frame must be drawn.
  virtual bool pollEvents() = 0;
  virtual void swap() = 0;
  // A monotonic clock, in seconds.
  virtual double now() = 0;
  // Sleeps for `seconds` of that clock, to well under a millisecond (the loop sleeps until the
  // next step is due instead of polling for it).
  virtual void sleepSeconds(double seconds) = 0;
  // Closes the window and shuts SDL down; the renderer must be released first.
  virtual void close() = 0;
};

// Loads the window module next to the executable (or in ../lib/zunbaro when installed). Null,
// with `error` saying why, when it cannot be loaded.
std::unique_ptr<WindowSystem> loadWindowSystem(std::string& error);

}  // namespace desktop

// The module's one entry, looked up by name.
extern "C" desktop::WindowSystem* zunbaro_create_window_system();
