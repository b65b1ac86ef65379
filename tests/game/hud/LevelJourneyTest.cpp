// A player's round through a level by the real input path: pause and the help, an item, a loss,
// a revive that flies the paper plane at triple speed up to the point of death, a win, and on
// to the next level.
#include "engine/resources/Files.h"
#include "game/hud/LevelFixture.h"

using hud_test::centreOf;

namespace {

class LevelJourney : public hud_test::LevelTest {
 protected:
  engine::Node* pauseButton() {
    return hud_test::buttonShowing(layer()->getChildByTag(GameLayer::kHudMenuTag),
                                   "PauseButton.png");
  }
  // Plays on, touching nothing, until the run ends (or a minute of level time has passed).
  void playUntilTheRunEnds() {
    for (int frame = 0; frame < 60 * 60 && !layer()->hasRunEnded(); ++frame) harness_.step();
  }
};

TEST_F(LevelJourney, PauseHelpItemLoseAndRevive) {
  UserOptions::setItemCount(1, 1);
  GameLayer* game = openLevel(0, 1.0f);
  tap(pauseButton());
  harness_.advance(0.5f);
  tap(panelMenu()->getChildByTag(4));  // help
  for (int page = 0; page < 9; ++page) tap(panelMenu()->getChildren().at(0));
  harness_.advance(0.5f);
  tap(panelMenu()->getChildByTag(3));  // go on
  ASSERT_FALSE(GameLayer::isPaused());

  tap(itemButton(1));
  EXPECT_FLOAT_EQ(timeScale(), 0.7f);
  playUntilTheRunEnds();
  ASSERT_TRUE(game->runWasLost()) << "level 0 is lost when nobody jumps";
  const float deathTime = game->getElapsed();
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);

  const int hearts = UserOptions::getGameCoins();
  tapPanelButton("BTN_REVIVE");
  EXPECT_EQ(UserOptions::getGameCoins(), hearts - 1);
  GameLayer* revived = runningLevel();
  ASSERT_NE(revived, game);
  for (int frame = 0; frame < 600 && !revived->isTouchEnabled(); ++frame) harness_.step();
  harness_.step();
  EXPECT_TRUE(Player::getInstance()->isFlying());
  EXPECT_FLOAT_EQ(timeScale(), 3.0f) << "the replay runs at triple speed";
  tap(itemButton(1));  // items wait while the plane flies
  EXPECT_EQ(revived->getItemCounter(1), -1);

  for (int frame = 0; frame < 60 * 60 && revived->getElapsed() < deathTime + 0.1f; ++frame)
    harness_.step();
  harness_.step();
  EXPECT_FALSE(Player::getInstance()->isFlying());
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelJourney, WinAndGoOnToTheNextLevel) {
  engine::Files* files = engine::Files::getInstance();
  files->setSearchPaths({ZB_ASSETS_DIR, ZB_STAGED_DIR});
  files->setResourceRoot(ZB_FIXTURES_DIR "/hud/goal");  // a floor and a level end coming along it
  GameLayer* game = openLevel(0, 1.0f);
  playUntilTheRunEnds();
  ASSERT_TRUE(game->hasRunEnded());
  ASSERT_FALSE(game->runWasLost());
  EXPECT_NE(panelButton("BTN_NEXTSTAGE"), nullptr);
  EXPECT_EQ(hud_test::countShowing(panel(), "PerfectFlag.png"), 1);

  const int hearts = UserOptions::getGameCoins();
  tapPanelButton("BTN_NEXTSTAGE");
  GameLayer* next = runningLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getLevelIndex(), 1);
  EXPECT_EQ(UserOptions::getGameCoins(), hearts);
  tUserLevel record;
  UserOptions::getLevel(0, record);
  EXPECT_TRUE(record.perfect);
}

}  // namespace
