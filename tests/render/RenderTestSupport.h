// Helpers shared by the renderer tests: a headless renderer or a skip, pictures read back from
// it, textures made from code, quads, and the tolerant comparison with golden images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Texture.h"

namespace zbtest {

// A headless renderer, or null when this machine has no EGL (the test then skips).
std::shared_ptr<engine::HeadlessRenderer> makeHeadless(int width, int height);

#define ZB_REQUIRE_PIXELS(renderer)                                                   \
  do {                                                                                \
    if (!(renderer)) GTEST_SKIP() << "no EGL/GL ES 2 here: headless pixels unavailable"; \
  } while (0)

// A frame read back from a renderer; (x, y) in engine coordinates (origin bottom-left).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top

  engine::Color4B at(int x, int y) const;
  bool empty() const { return rgba.empty(); }
};

Picture capture(engine::Renderer& renderer);

// Renders the queue into a fresh frame of the renderer's size and reads it back.
Picture renderQueue(engine::HeadlessRenderer& renderer, const engine::RenderQueue& queue,
                    const engine::Color4F& clear = {0, 0, 0, 1});

// A texture whose straight-alpha pixel (x, y) (y from the top row) is `pixel(x, y)`.
engine::Ptr<engine::Texture> makeTexture(
    int width, int height, const std::function<engine::Color4B(int x, int y)>& pixel,
    engine::PixelFormat format = engine::PixelFormat::RGBA8888);
engine::Ptr<engine::Texture> makeSolidTexture(int width, int height, engine::Color4B color);

// Corners of an axis-aligned quad with the whole texture (v = 0 at the top), premultiplied colour.
void makeQuad(const engine::Rect& rect, engine::Color4B color, engine::Vertex (&corners)[4],
              const engine::Rect& uv = engine::Rect(0, 0, 1, 1));
void addQuad(engine::RenderQueue& queue, const engine::Texture* texture, const engine::Rect& rect,
             engine::Color4B color = {255, 255, 255, 255},
             engine::BlendMode blend = engine::BlendMode::Premultiplied);

// Whether two colours agree within `tolerance` on every channel.
::testing::AssertionResult colorNear(engine::Color4B actual, engine::Color4B expected,
                                     int tolerance = 2);

struct GoldenTolerance {
  int channel = 8;               // per-channel difference that still counts as equal
  double differingFraction = 0.002;  // share of pixels allowed beyond it (rasteriser edges)
};

// Compares with tests/fixtures/render/<name>.png. ZB_UPDATE_GOLDENS=1 writes the golden instead.
// On a mismatch (or a missing golden) the actual picture is written to the build's
// render-failures folder and the message names it.
::testing::AssertionResult matchesGolden(const Picture& actual, const std::string& name,
                                         GoldenTolerance tolerance = {});

bool savePicture(const Picture& picture, const std::string& path);
bool loadPicture(const std::string& path, Picture& picture);

}  // namespace zbtest
