// Screen metrics and the layout helpers on the design window and on larger ones.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/ScreenMetrics.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Scope guard around process-wide state: the director's window size and the static ScreenMetrics
// values last as long as the object, so a test's expectations hold only inside that scope.
class OnWindow {
 public:
  explicit OnWindow(Size window) {
    engine::Director::getInstance()->setWinSize(window);
    ScreenMetrics::compute(window);
  }
  // Runs on early exits from a test too, so the next test or loop pass starts from the defaults
  // and not from this window.
  ~OnWindow() {
    engine::Director::getInstance()->reset();
    ScreenMetrics::resetToDefaults();
  }
};

}  // namespace

TEST(ScreenMetrics, DesignWindowAndWideWindow) {
  struct Case {
    Size window;
    float factor, factorX, halfW, halfH, deltaX;
    Rect deathZoom;
  };
  // In these rows FACTOR is height / 320 and FACTOR_X is width / 480, so only 800x480 tells them
  // apart (1.5 against 1.667). DELTA_X is half the width less 360: 400 - 360 = 40. The death zone
  // starts 42 right of DELTA_X and at minus half the height; its width stays 636 while its height
  // follows the window.
  const Case cases[] = {
      {{480, 320}, 1.0f, 1.0f, 240, 160, -120, {-78, -160, 636, 320}},
      {{800, 480}, 1.5f, 800.0f / 480, 400, 240, 40, {82, -240, 636, 480}},
      {{960, 640}, 2.0f, 2.0f, 480, 320, 120, {162, -320, 636, 640}},
  };
  for (const Case& c : cases) {
    OnWindow w(c.window);
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    EXPECT_FLOAT_EQ(ScreenMetrics::FACTOR, c.factor);
    EXPECT_FLOAT_EQ(ScreenMetrics::FACTOR_X, c.factorX);
    EXPECT_FLOAT_EQ(ScreenMetrics::HALF_WIDTH, c.halfW);
    EXPECT_FLOAT_EQ(ScreenMetrics::HALF_HEIGHT, c.halfH);
    EXPECT_FLOAT_EQ(ScreenMetrics::DELTA_X, c.deltaX);
    EXPECT_FLOAT_EQ(ScreenMetrics::DEATH_ZOOM.origin.x, c.deathZoom.origin.x);
    EXPECT_FLOAT_EQ(ScreenMetrics::DEATH_ZOOM.origin.y, c.deathZoom.origin.y);
    EXPECT_FLOAT_EQ(ScreenMetrics::DEATH_ZOOM.size.width, c.deathZoom.size.width);
    EXPECT_FLOAT_EQ(ScreenMetrics::DEATH_ZOOM.size.height, c.deathZoom.size.height);
  }
}

TEST(LayoutHelpers, DesignWindowLeavesDesignPointsAlone) {
  OnWindow w({480, 320});
  EXPECT_EQ(GraphicUtils::relativePoint({10, 20}), Vec2(10, 20));
  EXPECT_FLOAT_EQ(GetPointbyAndroidX(100), 100);
  EXPECT_FLOAT_EQ(GetPointbyAndroidY(100), 100);
  // At scale 1 a meter is 53 points measured from the window's middle: 240 - 6 * 53 = -78 and 240
  // + 6 * 53 = 558, the left and right edges of the death zone on this window.
  EXPECT_EQ(GraphicUtils::calcMeter2Pixel({480, 320}, 1, {-6, 0}), Vec2(-78, -160));
  EXPECT_EQ(GraphicUtils::calcMeter2Pixel({480, 320}, 1, {6, 0}), Vec2(558, -160));
  // Wider than the window, on the design factor: the fixed 120-point shift.
  EXPECT_FLOAT_EQ(GraphicUtils::relativeCenterPoint({960, 100}, 1).x, -600);
  // Only the size is converted, 2 * 53 by 1 * 53; the origin passes through unscaled.
  EXPECT_EQ(GraphicUtils::calcRect({1, 2}, {2, 1}), Rect(1, 2, 106, 53));
}

TEST(LayoutHelpers, LargerWindowsCentreAndStretch) {
  {
    OnWindow w({800, 480});
    EXPECT_EQ(GraphicUtils::relativePoint({240, 160}), Vec2(400, 240));
    // Each axis stretches by its own ratio: 240 * 800 / 480 = 400, and below 160 * 480 / 320 =
    // 240.
    EXPECT_FLOAT_EQ(GetPointbyAndroidX(240), 400);
    EXPECT_FLOAT_EQ(GetPointbyAndroidY(160), 240);
    EXPECT_EQ(GetPointbyAndroidXandY(240, 160), Vec2(400, 240));
    // Wider than the window with a factor other than 1: shifted by DELTA_X.
    EXPECT_FLOAT_EQ(GraphicUtils::relativeCenterPoint({1000, 100}, 1).x, -500 + 40);
  }
  {
    // Only the exact design sizes are exempt from stretching.
    OnWindow w({960, 640});
    EXPECT_FLOAT_EQ(GetPointbyAndroidX(100), 200);
  }
  {
    // The design size turned upright is exempt as well; stretching by width would give about 66.7.
    OnWindow w({320, 480});
    EXPECT_FLOAT_EQ(GetPointbyAndroidX(100), 100);
  }
}

TEST(LayoutHelpers, AnchorsByTableAndUnknownValuesBottomLeft) {
  const std::pair<int, Vec2> cases[] = {
      {ANCHOR_BOTTOM_LEFT, {0, 0}},      {ANCHOR_TOP_LEFT, {0, 1}},
      {ANCHOR_BOTTOM_RIGHT, {1, 0}},     {ANCHOR_TOP_RIGHT, {1, 1}},
      {ANCHOR_CENTER, {0.5f, 0.5f}},     {ANCHOR_BOTTOM_CENTER, {0.5f, 0}},
      {ANCHOR_TOP_CENTER, {0.5f, 1}},    {ANCHOR_LEFT_CENTER, {0, 0.5f}},
      {ANCHOR_RIGHT_CENTER, {1, 0.5f}},  {9, {0, 0}},
      {-1, {0, 0}},
  };
  for (const auto& [anchor, expected] : cases) {
    auto node = engine::Node::create();
    // Starts from an anchor no case expects, so the {0, 0} rows pass only if setAnchor really
    // writes it.
    node->setAnchorPoint({0.3f, 0.3f});
    node->setPosition(7, 8);
    MyAnchor::setAnchor(node.get(), anchor);
    EXPECT_EQ(node->getAnchorPoint(), expected) << "anchor " << anchor;
    EXPECT_EQ(node->getPosition(), Vec2(7, 8)) << "the position keeps its value";
  }
}
