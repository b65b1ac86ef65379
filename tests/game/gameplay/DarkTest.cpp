// Darkness from the level's "Dark" setting, with and without a torch.
#include "LevelSceneFixture.h"

namespace {

using Darkness = LevelSceneTest;

engine::Node* layerChild(engine::Harness& harness, int tag) {
  return harness.find({GameLayer::kLayerTag, tag});
}

TEST_F(Darkness, OnlyTheWholeLevelValueMakesALevelDark) {
  struct Case {
    int index;
    bool dark;
  };
  // Level 1: "B,E" after another value; 2: other values only; 3: no settings at all.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(openFixture("dark", c.index));
    untilPlayable();
    frames(2);
    EXPECT_EQ(player()->isDark(), c.dark);
    EXPECT_EQ(GameLayer::isDarknessSet(), c.dark);
    EXPECT_EQ(layerChild(*harness_, Player::kDarkMaskTag) != nullptr, c.dark);
    EXPECT_EQ(player()->isDarkNoEtouch(), c.dark);
  }
}

TEST_F(Darkness, ATorchLightsTheLevelForFifteenSeconds) {
  ASSERT_TRUE(openFixture("dark", 3));
  untilPlayable();
  frames(2);
  EXPECT_NE(layerChild(*harness_, Player::kDarkMaskTag), nullptr);
  ASSERT_TRUE(stepUntil(
      [&] { return layer()->getElapsed() >= 1.2f; }));  // the torch at 1 s stands on the player
  frames(2);
  EXPECT_EQ(player()->getLevelTorch(), 1);
  EXPECT_EQ(layerChild(*harness_, Player::kDarkMaskTag), nullptr);
  EXPECT_NE(layerChild(*harness_, Player::kTorchMaskTag), nullptr);
  EXPECT_FALSE(player()->isDarkNoEtouch());
  frames(int(14.5f * 60));
  EXPECT_NE(layerChild(*harness_, Player::kTorchMaskTag), nullptr);
  frames(60);
  EXPECT_NE(layerChild(*harness_, Player::kDarkMaskTag), nullptr);
  EXPECT_EQ(layerChild(*harness_, Player::kTorchMaskTag), nullptr);
}

}  // namespace
