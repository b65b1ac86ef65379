// The null renderer counts a frame as the GL renderer would draw it, without a GPU.
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "render/RenderTestSupport.h"

namespace {

using engine::Rect;

// Gives the null renderer three quads and one indexed triangle, then an empty queue. The two quads
// with texture a make one batch; the b quad and the b triangle share texture and blend and make
// the second. Three quads and one triangle give 3 × 2 + 1 = 7 triangles.
TEST(NullRenderer, CountsBatchesTrianglesAndFrames) {
  auto a = zbtest::makeSolidTexture(2, 2, {255, 0, 0, 255});
  auto b = zbtest::makeSolidTexture(2, 2, {0, 255, 0, 255});
  engine::RenderQueue queue;
  zbtest::addQuad(queue, a, Rect(0, 0, 4, 4));
  zbtest::addQuad(queue, a, Rect(4, 0, 4, 4));
  zbtest::addQuad(queue, b, Rect(8, 0, 4, 4));
  const uint16_t fan[] = {0, 1, 2};
  const engine::Vertex corners[3] = {};
  queue.addTriangles(b, engine::BlendMode::Premultiplied, corners, 3, fan, 3);

  engine::NullRenderer renderer;
  EXPECT_EQ(renderer.framesRendered(), 0u);
  renderer.render(queue, engine::Size(480, 320), {});
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2u);
  EXPECT_EQ(renderer.lastFrameStats().triangles, 7u);
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(renderer.readPixels(width, height, pixels)) << "no pixels without a GPU";

  queue.clear();
  // An empty frame still adds to framesRendered, while lastFrameStats describes the latest frame
  // alone and falls back to 0.
  renderer.render(queue, engine::Size(480, 320), {});
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 0u);
  EXPECT_EQ(renderer.lastFrameStats().triangles, 0u);
  EXPECT_EQ(renderer.framesRendered(), 2u);
}

}  // namespace
