// SdlWindow: the desktop's window with its OpenGL ES 2.0 context (8-bit stencil for the game's
// masks) and the GL renderer drawing into it, swapping on the display's vsync where it has one.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {
class GlRenderer;
}

namespace desktop {

class SdlWindow {
 public:
  // Null (and `error` says why) when SDL video or the GL ES context is not available.
  static std::unique_ptr<SdlWindow> open(const std::string& title, engine::Size size, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  std::shared_ptr<engine::GlRenderer> renderer() const { return renderer_; }
  // The window's size in SDL's window coordinates (what mouse positions use).
  engine::Size windowSize() const;
  void swap();

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::shared_ptr<engine::GlRenderer> renderer_;
};

}  // namespace desktop
