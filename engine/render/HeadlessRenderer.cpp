#include "engine/render/HeadlessRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <EGL/egl.h>

#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/ProgramBinaryCache.h"

namespace engine {
namespace {

bool packedDepthStencilAvailable() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::strncmp(version, "OpenGL ES 3", 11) == 0) return true;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil") != nullptr;
}

}  // namespace

// Null when the driver keeps no program binaries (no OES_get_program_binary, or no format).
std::shared_ptr<const ProgramBinaryCache> HeadlessRenderer::makeProgramCache() const {
  if (!hasGlExtension("GL_OES_get_program_binary")) return nullptr;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
  auto get = reinterpret_cast<ProgramBinaryCache::GetBinary>(
      eglGetProcAddress("glGetProgramBinaryOES"));
  auto load = reinterpret_cast<ProgramBinaryCache::LoadBinary>(
      eglGetProcAddress("glProgramBinaryOES"));
  if (formats <= 0 || !get || !load) return nullptr;
  return std::make_shared<ProgramBinaryCache>(programCacheDirectory_, get, load);
}

std::shared_ptr<Renderer> createHeadlessRenderer(int width, int height,
                                                 const std::string& programCacheDirectory,
                                                 const std::function<void()>& contextMade) {
  if (width <= 0 || height <= 0) {
    engine::logWarning("HeadlessRenderer", "bad size %dx%d", width, height);
    return nullptr;
  }
  auto renderer = std::make_shared<HeadlessRenderer>(width, height);
  renderer->keepProgramBinariesIn(programCacheDirectory);
  if (!renderer->init(contextMade)) return nullptr;
  return renderer;
}

HeadlessRenderer::~HeadlessRenderer() {
  // The context takes every GL object with it; the renderer only forgets its handles.
  gl_.onContextLost();
  egl_.destroy();
}

bool HeadlessRenderer::init(const std::function<void()>& contextMade) {
  // Each failure below has logged its one line already. The shaders are built here too, so a
  // renderer that started is ready to draw and the driver's start is one phase of a launch.
  if (!egl_.create(route_)) return false;
  if (contextMade) contextMade();
  if (!ensureFramebuffer()) return false;
  if (!programCacheDirectory_.empty()) gl_.setProgramBinaryCache(makeProgramCache());
  gl_.prepare();  // without shaders the renderer draws nothing, as it would on its first frame
  return true;
}

bool HeadlessRenderer::ensureFramebuffer() {
  if (framebuffer_) return true;
  if (framebufferFailed_) return false;
  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

  glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  if (packedDepthStencilAvailable()) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  } else {
    // The 2D renderer never tests depth; the stencil alone is enough.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);

  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    engine::logWarning("HeadlessRenderer", "%dx%d framebuffer incomplete (0x%x)", width_, height_,
                       unsigned(status));
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depthStencil_);
    glDeleteTextures(1, &colorTexture_);
    forgetFramebuffer();
    framebufferFailed_ = true;
    return false;
  }
  gl_.setTarget(framebuffer_, width_, height_);
  return true;
}

void HeadlessRenderer::forgetFramebuffer() {
  framebuffer_ = colorTexture_ = depthStencil_ = 0;
}

void HeadlessRenderer::render(const RenderQueue& queue, const Size& viewSize,
                              const Color4F& clear) {
  if (!egl_.makeCurrent() || !ensureFramebuffer()) return;
  gl_.render(queue, viewSize, clear);
  // Nothing swaps an offscreen framebuffer, so nothing else would hand the frame to the driver:
  // left alone it queues every frame's commands and buffers, and a long run grows by the better
  // part of a megabyte a frame. A flush alone still lets a software driver keep tens of frames in
  // flight when they are cheap; waiting for each frame keeps memory flat.
  glFinish();
}

void HeadlessRenderer::onContextLost() {
  forgetFramebuffer();
  framebufferFailed_ = false;
  gl_.onContextLost();
}

bool HeadlessRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!framebuffer_ || !egl_.makeCurrent()) return false;
  return gl_.readPixels(width, height, rgba);
}

void HeadlessRenderer::finish() {
  if (egl_.makeCurrent()) glFinish();
}

bool HeadlessRenderer::recreateContext() {
  egl_.destroy();
  if (!egl_.create(route_)) {
    engine::logWarning("HeadlessRenderer", "no new EGL context");
    return false;
  }
  return true;
}

}  // namespace engine
