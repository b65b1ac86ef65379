// The example screen through the real input path: touches, its tick, an action and the pause
// popup that nothing beneath reacts through.
#include <gtest/gtest.h>

#include "app/GameReset.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"
#include "menus/ExampleScreen.h"

namespace {

// Puts the screen on a running harness and finds its nodes by tag on each call, so no test keeps a
// pointer of its own.
class ExampleScreenTest : public testing::Test {
 protected:
  ExampleScreenTest() {
    harness.run(ExampleScreen::scene());
    harness.step();
  }
  ExampleScreen* screen() const {
    return static_cast<ExampleScreen*>(harness.find({ExampleScreen::kLayerTag}));
  }
  engine::Node* runner() const { return screen()->getChildByTag(ExampleScreen::kRunnerTag); }

  // Declared before reset, so it is built first and destroyed last.
  engine::Harness harness;
  GameReset reset;
};

TEST_F(ExampleScreenTest, TouchesTickAndActionRunWhileNothingIsOpen) {
  // The constructor has already stepped the scene, so ticks are compared with a baseline and not
  // with zero.
  const int ticksBefore = screen()->ticks();
  harness.tap({240, 100});
  EXPECT_EQ(screen()->jumps(), 1);
  harness.tap(ExampleScreen::kMoveButton);
  EXPECT_EQ(screen()->jumps(), 1) << "a button press is the menu's, not a jump";
  harness.advance(1.0f);
  EXPECT_FLOAT_EQ(runner()->getPosition().x, 100);
  // One second at 60 ticks a second; neither tap adds a tick of its own.
  EXPECT_EQ(screen()->ticks(), ticksBefore + 60);
}

TEST_F(ExampleScreenTest, NothingBeneathTheOpenPopupReacts) {
  harness.tap(ExampleScreen::kPauseButton);
  ASSERT_NE(screen()->pausePopup(), nullptr);
  const int ticks = screen()->ticks();
  struct Case {
    const char* what;
    engine::Vec2 at;
  };
  for (const Case& c :
       {Case{"play area", {240, 60}}, Case{"move button", ExampleScreen::kMoveButton},
        Case{"pause button", ExampleScreen::kPauseButton}}) {
    harness.tap(c.at);
    EXPECT_EQ(screen()->jumps(), 0) << c.what;
  }
  // A full second is enough to show a move that had started, since the same button carries the
  // runner 100 points in that time.
  harness.advance(1.0f);
  EXPECT_FLOAT_EQ(runner()->getPosition().x, 0) << "the move button did not fire";
  EXPECT_EQ(screen()->ticks(), ticks) << "the screen's tick is paused under its panel";

  harness.tap(ExampleScreen::kResumeButton);
  harness.step();
  EXPECT_EQ(screen()->pausePopup(), nullptr);
  EXPECT_EQ(screen()->ticks(), ticks + 1);
  // The spot that was dead under the popup now jumps, so the popup was what blocked it.
  harness.tap({240, 60});
  EXPECT_EQ(screen()->jumps(), 1);
}

// The first press reaches the screen and opens the popup. The second closes it, and the screen's
// count stays at 1.
TEST_F(ExampleScreenTest, TheBackKeyClosesThePopupWithoutReachingTheScreen) {
  harness.pressBack();
  EXPECT_EQ(screen()->backPresses(), 1);
  ASSERT_NE(screen()->pausePopup(), nullptr);
  harness.pressBack();
  EXPECT_EQ(screen()->backPresses(), 1);
  EXPECT_EQ(screen()->pausePopup(), nullptr);
}

}  // namespace
