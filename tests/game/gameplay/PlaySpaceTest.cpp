// A level is played in design points on every window: everything in the play nodes (the
// objects, the player, the progress pictures) stands where it stands on 480 × 320, and the game
// layer's scale alone puts it on the window, where the display's design points put theirs.
#include <vector>

#include "LevelSceneFixture.h"
#include "gameplay/PlaySpace.h"
#include "shell/GraphicUtils.h"
#include "shell/ScreenMetrics.h"

namespace {

// Node positions of every child of the three play nodes, in a stable order.
std::vector<engine::Vec2> playNodePositions(GameLayer* layer) {
  std::vector<engine::Vec2> out;
  for (engine::Node* node : {layer->getObjectNodeA(), layer->getObjectNodeB(),
                             layer->getCommonNode()}) {
    for (const auto& child : node->getChildren()) out.push_back(child->getPosition());
  }
  return out;
}

class PlaySpaceOnWindows : public LevelSceneTest, public testing::WithParamInterface<engine::Size> {
 protected:
  // Level 0 two seconds into play, touched every 0.6 s.
  std::vector<engine::Vec2> playLevelZero(engine::Size window) {
    makeHarness(window);
    EXPECT_TRUE(open(0));
    untilPlayable();
    for (int frame = 0; frame < 120; ++frame) {
      if (frame % 36 == 0) tap();
      frames(1);
    }
    return playNodePositions(layer());
  }
};

TEST_P(PlaySpaceOnWindows, EverythingInThePlayNodesStandsAtItsDesignPoint) {
  const std::vector<engine::Vec2> design = playLevelZero({480, 320});
  const std::vector<engine::Vec2> here = playLevelZero(GetParam());
  ASSERT_GT(design.size(), 3u);
  EXPECT_EQ(here, design);

  // On the window, a design point of the play space lands where the display's would.
  GameLayer* game = layer();
  for (const engine::Vec2& point : {player()->getPosition(), engine::Vec2(65, 290)}) {
    const engine::Vec2 played = game->getCommonNode()->convertToWorldSpace(point);
    const engine::Vec2 laidOut = game->convertToWorldSpace(GraphicUtils::relativePoint(point));
    EXPECT_NEAR(played.x, laidOut.x, 1e-2);
    EXPECT_NEAR(played.y, laidOut.y, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PlaySpaceOnWindows,
                         testing::Values(engine::Size(800, 480), engine::Size(1280, 720),
                                         engine::Size(2400, 1080), engine::Size(1024, 768)),
                         windowName);

TEST(PlaySpace, IsTheDesignWindowsMetricsWhateverTheWindow) {
  ScreenMetrics::compute({1920, 1080});
  EXPECT_EQ(PlaySpace::calcMeter2Pixel({35, 41}, 1, {-2, 1}), engine::Vec2(134, 172));
  EXPECT_EQ(PlaySpace::deathZoom(), engine::Rect(-78, -160, 636, 320));
  EXPECT_EQ(PlaySpace::origin(), engine::Vec2(960 - 240, 540 - 160));
  ScreenMetrics::resetToDefaults();
}

}  // namespace
