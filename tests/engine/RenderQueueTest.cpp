// The render queue: how many draw calls a frame's commands make, and storage kept between
// frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/resources/Texture.h"

namespace engine {
namespace {

// Each letter appends one piece: a/b quads on textures A and B, c an untextured quad, + additive
// blend on A, s a scissor push/pop pair, t an alpha-test change, w colour writes off, k stencil.
size_t batchesFor(const std::string& script, RenderQueue& queue) {
  static const Texture* const kA = reinterpret_cast<const Texture*>(0x10);
  static const Texture* const kB = reinterpret_cast<const Texture*>(0x20);
  const Vertex quad[4] = {};
  queue.clear();
  for (char op : script) {
    switch (op) {
      case 'a': queue.addQuad(kA, BlendMode::Premultiplied, quad); break;
      case 'b': queue.addQuad(kB, BlendMode::Premultiplied, quad); break;
      case 'c': queue.addQuad(nullptr, BlendMode::Premultiplied, quad); break;
      case '+': queue.addQuad(kA, BlendMode::Additive, quad); break;
      case 's': queue.pushScissor(Rect(0, 0, 10, 10)); break;
      case 'p': queue.popScissor(); break;
      case 't': queue.setAlphaTest(0.5f); break;
      case 'T': queue.setAlphaTest(-1.0f); break;
      case 'w': queue.setColorWrite(false); break;
      case 'W': queue.setColorWrite(true); break;
      case 'k': queue.setStencil(true, StencilFunc::Equal, 1, StencilOp::Keep); break;
    }
  }
  return queue.batchCount();
}

TEST(RenderQueueBatching, RunsOfOneStateAreOneDrawCall) {
  struct Case {
    const char* script;
    size_t batches;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 1},
      {"aaaa", 1},
      {"aabb", 2},
      {"abab", 4},
      {"aca", 3},
      {"a+a", 3},       // blend changes
      {"aasaap", 2},    // a scissor splits the run
      {"aasp", 1},      // an empty scissor still has no triangles to count
      {"aataaTa", 3},   // alpha test on, then off again
      {"awaWa", 3},     // colour writes off for the middle quad
      {"aaka", 2},      // stencil state between
      {"ttaa", 1},      // repeated state with nothing between changes nothing
  };
  RenderQueue queue;
  for (const Case& c : cases) {
    EXPECT_EQ(batchesFor(c.script, queue), c.batches) << c.script;
  }
}

TEST(RenderQueueBatching, QuadsBecomeTwoIndexedTriangles) {
  RenderQueue queue;
  const Vertex quad[4] = {};
  queue.addQuad(nullptr, BlendMode::Premultiplied, quad);
  queue.addQuad(nullptr, BlendMode::Premultiplied, quad);
  ASSERT_EQ(queue.commands().size(), 1u);
  EXPECT_EQ(queue.commands()[0].indexCount, 12u);
  const std::vector<uint32_t> expected = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  EXPECT_EQ(queue.indices(), expected);

  const uint16_t fan[3] = {0, 1, 2};
  queue.addTriangles(nullptr, BlendMode::Premultiplied, quad, 3, fan, 3);
  EXPECT_EQ(queue.indices().back(), 10u);  // rebased onto the vertices already there
}

TEST(RenderQueueBatching, ClearKeepsStorageAndResetsState) {
  RenderQueue queue;
  batchesFor("abababtw", queue);
  const size_t vertexCapacity = queue.vertices().capacity();
  const size_t commandCapacity = queue.commands().capacity();
  queue.clear();
  EXPECT_TRUE(queue.commands().empty());
  EXPECT_EQ(queue.vertices().capacity(), vertexCapacity);
  EXPECT_EQ(queue.commands().capacity(), commandCapacity);
  const Vertex quad[4] = {};
  queue.addQuad(nullptr, BlendMode::Premultiplied, quad);
  EXPECT_LT(queue.commands()[0].alphaThreshold, 0.0f);
  EXPECT_TRUE(queue.commands()[0].colorWrite);
}

}  // namespace
}  // namespace engine
