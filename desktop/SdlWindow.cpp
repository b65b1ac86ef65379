#include "desktop/SdlWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"

namespace desktop {
namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether the environment names a display SDL could open a window on: an X server, or a Wayland
// socket. Without one SDL probes its drivers anyway, and the Wayland client library prints its
// own complaint about XDG_RUNTIME_DIR before SDL gives up.
bool namesADisplay() {
  if (isSet("DISPLAY")) return true;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  std::string socket = name && *name ? name : "wayland-0";
  if (socket[0] != '/') {
    if (!isSet("XDG_RUNTIME_DIR")) return false;
    socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + socket;
  }
  struct stat info {};
  return stat(socket.c_str(), &info) == 0;
}

const char* const kNoDisplayAdvice = "run under xvfb-run, or use --headless --screenshot FILE";

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, engine::Size size, std::string& error) {
  // A driver asked for by name (the tests' dummy driver) is SDL's business.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !namesADisplay()) {
    error = std::string("no display to open a window on (neither DISPLAY nor a Wayland socket); ") +
            kNoDisplayAdvice;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to a driver that draws nowhere; a player would stare at
  // nothing, so say so plainly (tests that ask for such a driver on purpose are left alone).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = std::string("no display to open a window on (SDL chose the \"") + driver +
            "\" video driver); " + kNoDisplayAdvice;
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  std::unique_ptr<SdlWindow> self(new SdlWindow());
  self->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(size.width), static_cast<int>(size.height),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!self->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  self->context_ = SDL_GL_CreateContext(self->window_);
  if (!self->context_) {
    error = std::string("GL ES 2 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(self->window_, static_cast<SDL_GLContext>(self->context_));
  // Where the display has vsync, a swap waits for it and no frame tears; the frame loop still
  // sleeps between frames itself, since a virtual display (Xvfb) has none.
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

  int stencilBits = 0;
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
  if (stencilBits < 8)
    engine::logWarning("SdlWindow", "only %d stencil bits: masks may draw wrong", stencilBits);

  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(self->window_, &drawableWidth, &drawableHeight);
  self->renderer_ = std::make_shared<engine::GlRenderer>();
  self->renderer_->setTarget(0, drawableWidth, drawableHeight);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  engine::logDebug("SdlWindow", "%dx%d window, %dx%d drawable, GL \"%s\"",
                   static_cast<int>(size.width), static_cast<int>(size.height), drawableWidth,
                   drawableHeight, version ? version : "?");
  return self;
}

SdlWindow::~SdlWindow() {
  if (renderer_ && context_) {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    renderer_->releaseGpuObjects();
  }
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Size SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop
