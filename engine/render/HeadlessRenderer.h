// Headless rendering: a GL ES 2 renderer drawing into an offscreen framebuffer of a fixed size,
// on an EGL context that needs no display (Mesa's surfaceless platform, or a pbuffer on the
// default display). Tests, tools and CI use it to turn frames into PNGs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/EglHeadless.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

// Null (with one log line) when EGL or GL ES 2 is not available on this machine. With a
// directory, the shaders are kept there as program binaries (ProgramBinaryCache) and the next
// launch loads them instead of compiling. `contextMade`, when given, is called once the context
// exists, before the framebuffer and the shaders are made: work that needs no GL can start
// there, beside the rest of the driver's start.
std::shared_ptr<Renderer> createHeadlessRenderer(int width, int height,
                                                 const std::string& programCacheDirectory = {},
                                                 const std::function<void()>& contextMade = {});

class HeadlessRenderer : public Renderer {
 public:
  HeadlessRenderer(int width, int height,
                   EglHeadless::Route route = EglHeadless::Route::SurfacelessFirst)
      : width_(width), height_(height), route_(route) {}
  ~HeadlessRenderer() override;

  // Where init() keeps the shaders as program binaries, when the driver can give them.
  void keepProgramBinariesIn(std::string directory) { programCacheDirectory_ = std::move(directory); }
  // Creates the context, the framebuffer and the shaders (calling `contextMade` in between);
  // false with one log line when that fails.
  bool init(const std::function<void()>& contextMade = {});

  void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) override;
  RenderStats lastFrameStats() const override { return gl_.lastFrameStats(); }
  void onContextLost() override;
  bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

  // Destroys the EGL context without deleting anything in it and makes a new one, as a
  // re-created Android surface does. Like the game, the caller then calls onContextLost().
  bool recreateContext();
  // Waits until the GPU has drawn everything submitted (benchmarks time whole frames).
  void finish();

  int width() const { return width_; }
  int height() const { return height_; }
  const EglHeadless& context() const { return egl_; }
  const GlRenderer& gl() const { return gl_; }

 private:
  bool ensureFramebuffer();
  void forgetFramebuffer();
  std::shared_ptr<const ProgramBinaryCache> makeProgramCache() const;

  int width_, height_;
  EglHeadless::Route route_;
  std::string programCacheDirectory_;
  EglHeadless egl_;
  GlRenderer gl_;
  uint32_t framebuffer_ = 0;
  uint32_t colorTexture_ = 0;
  uint32_t depthStencil_ = 0;  // packed depth+stencil, or stencil only
  bool framebufferFailed_ = false;
};

}  // namespace engine
