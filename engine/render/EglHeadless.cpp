/*
 * Sets up a GL ES 2 context that needs no window. create first tries Mesa's surfaceless platform
 * when the route asks for it, and otherwise, or when that fails to initialize, takes the default
 * display with a tiny pbuffer. The display, once accepted, outlives destroy, so a later create
 * goes straight to choosing a config. Null members mark what does not exist yet, and both destroy
 * and makeCurrent rely on that.
 */
#include "engine/render/EglHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  // Matches whole words in the space-separated list: "EGL_EXT_platform" is not found in
  // "EGL_EXT_platform_base", because the character after the match is '_'.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startsWord = p == list || p[-1] == ' ';
    const bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

EGLDisplay openSurfacelessDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // The extension is checked first because eglGetProcAddress may return a pointer even for a
  // function the display cannot support. An EGL without client extensions returns null for the
  // list, which counts as not having it.
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool initialize(EGLDisplay display) {
  EGLint major = 0, minor = 0;
  return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
}

// A GL ES 2 config that can back a pbuffer; the surfaceless platform offers its configs as
// pbuffer-capable too (eglChooseConfig would otherwise insist on window configs).
EGLConfig chooseConfig(EGLDisplay display) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                               EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1)
    return nullptr;
  return config;
}

}  // namespace

EglHeadless::~EglHeadless() { destroy(); }

bool EglHeadless::create(Route route) {
  if (context_) return true;
  if (!display_) {
    EGLDisplay display =
        route == Route::SurfacelessFirst ? openSurfacelessDisplay() : EGL_NO_DISPLAY;
    // On any other route the display is EGL_NO_DISPLAY, which initialize rejects, so control falls
    // through to the default display.
    surfaceless_ = initialize(display);
    if (!surfaceless_) {
      display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
      if (!initialize(display)) {
        engine::logWarning("EglHeadless", "no EGL display (surfaceless or default), error 0x%x",
                           unsigned(eglGetError()));
        return false;
      }
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // Without this extension a context needs a surface, and none is made on the surfaceless path.
    // Returning before display_ is set lets the next create start over.
    if (surfaceless_ && !hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
      engine::logWarning("EglHeadless", "surfaceless display cannot make a context current");
      return false;
    }
    display_ = display;
  }
  config_ = chooseConfig(display_);
  if (!config_) {
    engine::logWarning("EglHeadless", "no GL ES 2 config on the %s display", describe().c_str());
    return false;
  }
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    engine::logWarning("EglHeadless", "GL ES is not supported by this EGL");
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) {
    // Stored as null so that the `if (context_)` tests here and in destroy read it as absent.
    context_ = nullptr;
    engine::logWarning("EglHeadless", "eglCreateContext failed, error 0x%x",
                       unsigned(eglGetError()));
    return false;
  }
  if (!surfaceless_) {
    // One pixel is enough, as the surface is there so that the context can be made current.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, pbufferAttributes);
    if (surface_ == EGL_NO_SURFACE) {
      surface_ = nullptr;
      engine::logWarning("EglHeadless", "eglCreatePbufferSurface failed, error 0x%x",
                         unsigned(eglGetError()));
      // Comes after the log line because the EGL calls in destroy would overwrite the error that
      // eglGetError reports.
      destroy();
      return false;
    }
  }
  if (!makeCurrent()) {
    engine::logWarning("EglHeadless", "eglMakeCurrent failed, error 0x%x", unsigned(eglGetError()));
    destroy();
    return false;
  }
  return true;
}

void EglHeadless::destroy() {
  if (!display_) return;
  // EGL puts off destroying a context or surface while it is current, so it is released first.
  // This covers the calling thread only, since eglGetCurrentContext reports per thread.
  if (eglGetCurrentContext() == context_ && context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  surface_ = nullptr;
  context_ = nullptr;
}

bool EglHeadless::makeCurrent() {
  if (!context_) return false;
  if (eglGetCurrentContext() == context_) return true;
  // With no pbuffer the context is bound without a surface, which the extension checked in create
  // permits.
  EGLSurface surface = surface_ ? surface_ : EGL_NO_SURFACE;
  return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

std::string EglHeadless::describe() const { return surfaceless_ ? "surfaceless" : "pbuffer"; }

}  // namespace engine
