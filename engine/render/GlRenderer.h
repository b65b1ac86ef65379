// GlRenderer: draws a frame's RenderQueue with OpenGL ES 2.0, on the desktop, on Android and
// headless (EGL). The caller owns the context and makes it current before render().
//
// One dynamic vertex and index buffer carry the whole frame. Consecutive triangle commands with
// the same texture, blend mode, alpha test and colour mask go out as one glDrawElements, so the
// draw calls of a frame are the texture and state switches in draw order. Coordinates are window
// points with the origin at the bottom left. Textures and vertex colours are premultiplied by
// alpha and blended with (ONE, ONE_MINUS_SRC_ALPHA), which leaves no dark fringe where a sprite's
// edge is filtered against transparent pixels.
//
// GL objects are created on the first frame. After onContextLost() the renderer forgets them
// without deleting (they died with the context) and the next frame builds them again and
// re-uploads every texture it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureTable.h"
#include "engine/render/Renderer.h"

namespace engine {

struct DrawCommand;
class ProgramBinaryCache;

// Whether the current context's GL_EXTENSIONS names this extension (a whole word of it).
bool hasGlExtension(const char* name);

class GlRenderer : public Renderer {
 public:
  GlRenderer() = default;
  // Forgets its GL objects without GL calls: the context normally goes with the renderer.
  // Call releaseGpuObjects() first if the context is to live on.
  ~GlRenderer() override;

  void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) override;
  RenderStats lastFrameStats() const override { return stats_; }
  void onContextLost() override;
  // The target framebuffer as it is now (call before the window's buffers are swapped).
  bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

  // Where frames go: a framebuffer object (0 = the window's) of the given size in pixels. A
  // zero size means "the view size", points being pixels; a larger drawable (a high-density
  // screen) scales the points up.
  void setTarget(uint32_t framebuffer, int pixelWidth, int pixelHeight);
  // Builds the shaders and buffers now rather than on the first frame (a launch that starts the
  // driver while it does other work). False when they cannot be built.
  bool prepare() { return ensureGpuObjects(); }
  // From now on the shaders are loaded from (and kept in) this cache of program binaries.
  void setProgramBinaryCache(std::shared_ptr<const ProgramBinaryCache> cache) {
    programCache_ = std::move(cache);
  }
  // Deletes every GL object while the context is still current.
  void releaseGpuObjects();
  bool hasGpuObjects() const { return programs_[0].isValid(); }
  const GlTextureTable& textures() const { return textures_; }

 private:
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };

  bool ensureGpuObjects();
  void beginFrame(const Size& viewSize, const Color4F& clear);
  void uploadGeometry(const RenderQueue& queue);
  void drawTriangles(const DrawCommand& first, uint32_t indexCount, const RenderQueue& queue);
  void drawRebased(uint32_t firstIndex, uint32_t indexCount, const RenderQueue& queue);
  void pointAttributes(size_t firstVertex);
  void pushScissor(const Rect& worldRect);
  void popScissor();
  void applyScissor();
  void applyStencil(const DrawCommand& command);
  void clearStencil();
  void useProgram(GlProgram& program);
  void bindTexture(uint32_t handle);
  void setBlend(uint8_t blend);
  void setColorWrite(bool on);
  void resetStateCache();

  GlProgram programs_[2];  // plain, alpha test
  std::shared_ptr<const ProgramBinaryCache> programCache_;  // none: always compiled
  GlTextureTable textures_;
  uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes allocated in each buffer
  bool indexUint_ = false;                         // GL_OES_element_index_uint
  enum class IndexMode : uint8_t { Short, Int, Rebased } indexMode_ = IndexMode::Short;
  std::vector<uint16_t> shortIndices_;             // kept between frames: no steady allocation

  uint32_t framebuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;  // as set; 0 = view size
  int pixelWidth_ = 0, pixelHeight_ = 0;    // of the last frame
  float pointsToPixelsX_ = 1, pointsToPixelsY_ = 1;
  float transform_[4] = {1, 1, 0, 0};
  std::vector<PixelRect> scissors_;

  // What GL is set to now, to skip redundant calls. -1 = unknown.
  uint32_t currentProgram_ = 0;
  int currentBlend_ = -1;
  int colorWrite_ = -1;
  bool transformSet_[2] = {false, false};

  RenderStats stats_;
  unsigned frames_ = 0;
  bool buildFailed_ = false;
};

}  // namespace engine
