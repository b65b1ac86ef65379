// EglHeadless: an EGL context for GL ES 2 with no window and no display server.
//
// Prefers Mesa's surfaceless platform (no surface at all: everything is drawn into framebuffer
// objects); falls back to the default display with a 1×1 pbuffer. Several contexts may live at
// once: each makeCurrent() before drawing. The EGL display is process-wide and is never
// terminated, since terminating it would tear down every other context on it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class EglHeadless {
 public:
  EglHeadless() = default;
  ~EglHeadless();
  EglHeadless(const EglHeadless&) = delete;
  EglHeadless& operator=(const EglHeadless&) = delete;

  enum class Route : uint8_t {
    SurfacelessFirst,  // Mesa's surfaceless platform, else a pbuffer on the default display
    DefaultDisplay,    // only the pbuffer route (drivers without the surfaceless platform)
  };

  // Opens the display (once) and creates a context; false with one log line when EGL or
  // GL ES 2 is not available.
  bool create(Route route = Route::SurfacelessFirst);
  // Destroys the context (and its pbuffer). GL objects die with it; nothing is deleted first,
  // which is what a lost Android surface does to the game.
  void destroy();
  bool isValid() const { return context_ != nullptr; }
  bool makeCurrent();
  bool isSurfaceless() const { return surfaceless_; }
  // "surfaceless" or "pbuffer", for logs and test messages.
  std::string describe() const;

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* config_ = nullptr;   // EGLConfig
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface (pbuffer fallback only)
  bool surfaceless_ = false;
};

}  // namespace engine
