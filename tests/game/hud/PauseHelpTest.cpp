// Pausing and going on, by the pause button and by the back key, and the nine help pages.
#include "engine/audio/RecordingAudioBackend.h"
#include "game/hud/LevelFixture.h"

using hud_test::countShowing;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

class PauseHelp : public hud_test::LevelTest {
 protected:
  PauseHelp() { useFloorLevel(); }

  engine::Node* pauseButton() {
    return hud_test::buttonShowing(layer()->getChildByTag(GameLayer::kHudMenuTag),
                                   "PauseButton.png");
  }
  // The pause panel and the help board share one panel tag, so the bar's picture tells them apart.
  // With no panel up the answer is false.
  bool pausePanelUp() { return panel() && countShowing(panel(), "ingame-pausebar-pause.png") == 1; }
  // Tag 3 is the button to go on and tag 4 the help. Without a menu this gives null, which tap
  // reports as a failure.
  engine::Node* pauseMenuButton(int tag) {
    return panelMenu() ? panelMenu()->getChildByTag(tag) : nullptr;
  }
  // Level time, score and paused flag: what a frozen level must hold.
  struct Snapshot {
    float elapsed;
    int score;
    // Exact comparison of the float is intended: a frozen level must not move its time by even one
    // frame.
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() { return {layer()->getElapsed(), GameLayer::getScore()}; }
};

TEST_F(PauseHelp, PauseButtonFreezesTheLevelAndGoOnResumesIt) {
  GameLayer* game = openLevel(0, 1.0f);
  // Drops the sounds of opening the level, so the counts below start with the pause tap.
  harness_.audio().clear();
  tap(pauseButton());
  ASSERT_TRUE(pausePanelUp());
  EXPECT_TRUE(GameLayer::isPaused());
  EXPECT_EQ(harness_.audio().count(Kind::PauseMusic), 1u);
  EXPECT_EQ(harness_.audio().count(Kind::PlayEffect), 1u) << "the click";
  const Snapshot frozen = snapshot();
  harness_.advance(1.0f);
  EXPECT_EQ(snapshot(), frozen);

  const int mode = Player::getInstance()->getMode();
  harness_.tap({100, 160});  // the play area: no jump while paused
  EXPECT_EQ(Player::getInstance()->getMode(), mode);

  tap(pauseMenuButton(3));  // go on
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(panelMenu(), nullptr);
  EXPECT_FALSE(GameLayer::isPaused());
  EXPECT_EQ(harness_.audio().count(Kind::ResumeMusic), 1u);
  harness_.step();
  EXPECT_GT(game->getElapsed(), frozen.elapsed);
}

TEST_F(PauseHelp, BackKeyPausesAndASecondPressDoesNothing) {
  GameLayer* game = openLevel(0, 1.0f);
  harness_.pressBack();
  ASSERT_TRUE(pausePanelUp());
  // Kept to compare identity: a second press must neither close the panel nor build another in its
  // place.
  engine::Node* shown = panel();
  harness_.pressBack();
  harness_.step();
  EXPECT_EQ(panel(), shown);
  EXPECT_TRUE(GameLayer::isPaused());
  EXPECT_TRUE(game->isStopped());
}

TEST_F(PauseHelp, PausingInTheFirstMomentsIsIgnored) {
  GameLayer* game = openLevel(0, 0.5f);
  // openLevel stops at the first frame that reaches 0.5 s. This makes sure that the level is still
  // inside the guard time, without which the two refusals would prove nothing.
  ASSERT_LT(game->getElapsed(), GameLayer::kPauseGuardSeconds);
  harness_.pressBack();
  // The key and the direct call are two ways to pause, and the guard must hold for both.
  game->pauseClick(nullptr);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_FALSE(GameLayer::isPaused());
}

TEST_F(PauseHelp, PauseButtonDoesNothingWhileAPanelIsUp) {
  openLevel(0, 1.0f);
  tap(pauseButton());
  engine::Node* first = panel();
  harness_.advance(0.5f);
  // Taps a fixed point in the window instead of looking the button up, so the touch goes through
  // whatever lies there now.
  harness_.tap({450, 290});
  EXPECT_EQ(panel(), first);
}

TEST_F(PauseHelp, HelpPagesGoForwardAndEndOnAFreshPausePanel) {
  GameLayer* game = openLevel(0, 1.0f);
  tap(pauseButton());
  harness_.advance(0.5f);
  const Snapshot frozen = snapshot();
  tap(pauseMenuButton(4));  // help
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(pausePanelUp());
  EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("HelpSheet.png"), nullptr);

  for (int page = 0; page < 9; ++page) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    int pages = 0;
    // Counts all nine pictures, so a page left behind by an earlier turn would raise the sum above
    // 1.
    for (int other = 0; other < 9; ++other)
      pages += countShowing(panel(), "Help" + std::to_string(other) + ".png");
    EXPECT_EQ(countShowing(panel(), "Help" + std::to_string(page) + ".png"), 1);
    EXPECT_EQ(pages, 1) << "one page at a time";
    harness_.pressBack();  // does nothing on the help board
    ASSERT_NE(panel(), nullptr);
    harness_.audio().clear();
    // The menu is looked up again in each round because a turn may replace it. Taps on pages 0 to
    // 7 turn the page in silence; the one on page 8 leads to the pause panel, whose opening plays
    // the click.
    tap(panelMenu()->getChildren().at(0));
    EXPECT_EQ(harness_.audio().count(Kind::PlayEffect), page < 8 ? 0u : 1u)
        << "only the pause panel clicks";
  }
  EXPECT_TRUE(pausePanelUp());
  // The recording was last cleared just before the tap on page 8, so this one pause belongs to the
  // fresh panel and not to the first one.
  EXPECT_EQ(harness_.audio().count(Kind::PauseMusic), 1u) << "the music is paused again";
  // The help sheet was in the cache while the board was up and must be released on leaving it.
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("HelpSheet.png"), nullptr);
  EXPECT_EQ(snapshot(), frozen);
  EXPECT_TRUE(game->isStopped());
}

}  // namespace
