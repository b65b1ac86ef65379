// Progress nodes: the part of the picture shown for a percentage, as a bar from its midpoint
// or as a pie swept clockwise from 12 o'clock.
#include <gtest/gtest.h>

#include <cmath>

#include "ResourceTestSupport.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ProgressNode.h"

namespace engine {
namespace {

using testing::ResourceTest;

// Area covered by the queue's triangles, and their horizontal extent.
struct Coverage {
  float area = 0, minX = 1e9f, maxX = -1e9f;
};

Coverage coverageOf(const RenderQueue& queue) {
  Coverage c;
  const auto& v = queue.vertices();
  const auto& idx = queue.indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
    c.area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
  }
  for (const Vertex& p : v) c.minX = std::min(c.minX, p.x), c.maxX = std::max(c.maxX, p.x);
  return c;
}

class Progress : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    node = ProgressNode::create(Sprite::create("sheet.png"));  // 64x32
    node->setAnchorPoint(Vec2(0, 0));
  }
  Coverage draw() {
    queue.clear();
    node->visit(queue, AffineTransform::identity(), 255);
    return coverageOf(queue);
  }
  Ptr<ProgressNode> node;
  RenderQueue queue;
};

TEST_F(Progress, RadialSweepsClockwiseFromTwelve) {
  struct Case {
    float percent;
    bool reverse;
    float area, minX, maxX;
  };
  const Case cases[] = {
      {0, false, 0, 1e9f, -1e9f},
      {12.5f, false, 128, 32, 48},     // 45°: a triangle up to the top edge
      {25, false, 512, 32, 64},        // the top-right quarter
      {25, true, 512, 0, 32},          // reversed: the top-left quarter
      {50, false, 1024, 32, 64},       // the right half
      {75, false, 1536, 0, 64},
      {100, false, 2048, 0, 64},
  };
  EXPECT_EQ(node->getContentSize(), Size(64, 32));
  node->setType(ProgressType::Radial);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    node->setPercentage(c.percent);
    node->setReverseDirection(c.reverse);
    const Coverage got = draw();
    EXPECT_NEAR(got.area, c.area, 0.5);
    if (c.area > 0) {
      EXPECT_NEAR(got.minX, c.minX, 0.01);
      EXPECT_NEAR(got.maxX, c.maxX, 0.01);
    }
  }
}

TEST_F(Progress, BarGrowsFromItsMidpointAlongTheChangeRate) {
  node->setType(ProgressType::Bar);
  node->setBarChangeRate(Vec2(1, 0));
  node->setMidpoint(Vec2(0, 0.5f));
  node->setPercentage(50);
  Coverage got = draw();
  EXPECT_NEAR(got.area, 1024, 0.5);
  EXPECT_FLOAT_EQ(got.minX, 0);
  EXPECT_FLOAT_EQ(got.maxX, 32);
  // The texture follows: the left half of the picture.
  EXPECT_FLOAT_EQ(queue.vertices()[1].u, 0.5f);

  node->setMidpoint(Vec2(1, 0.5f));  // from the right
  got = draw();
  EXPECT_FLOAT_EQ(got.minX, 32);
  EXPECT_FLOAT_EQ(got.maxX, 64);

  node->setPercentage(150);  // clamped
  EXPECT_FLOAT_EQ(node->getPercentage(), 100);
  EXPECT_NEAR(draw().area, 2048, 0.5);
}

TEST(ProgressWithoutSprite, DrawsNothing) {
  Ptr<ProgressNode> node = ProgressNode::create(nullptr);
  node->setPercentage(50);
  RenderQueue queue;
  node->visit(queue, AffineTransform::identity(), 255);
  EXPECT_TRUE(queue.commands().empty());
}

}  // namespace
}  // namespace engine
