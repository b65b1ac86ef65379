// Renderer: turns a frame's RenderQueue into pixels. The GL ES 2 renderer serves the desktop,
// Android and headless (EGL) runs; the null renderer only counts what it would draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class RenderQueue;

struct RenderStats {
  size_t drawCalls = 0;
  size_t triangles = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // `viewSize` is the window in points (= pixels: the game scales itself to the window).
  virtual void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) = 0;
  virtual RenderStats lastFrameStats() const = 0;
  // The GL context was lost: drop every GPU object; textures re-upload when next drawn and
  // shaders are rebuilt.
  virtual void onContextLost() {}
  // Reads the last frame back as RGBA8888 rows from the top; false when not supported.
  virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    (void)width, (void)height, (void)rgba;
    return false;
  }
};

}  // namespace engine
