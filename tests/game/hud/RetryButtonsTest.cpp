// Where the pause and result buttons lead: replay and revive spend a heart unless the pass runs
// and open the shortfall dialog with none left; next level is free and the last level's shows
// its ending; back leaves, and ends a challenge after posting its score.
#include "engine/audio/RecordingAudioBackend.h"
#include "game/hud/LevelFixture.h"
#include "host/HostCalls.h"
#include "shop/HeartPurchase.h"

using hud_test::centreOf;
using hud_test::countShowing;

namespace {

// Ends a run with finish(), taps one button of the panel that comes up, then judges the result by
// hearts, the page stack, the host's calls and whether the same GameLayer is still running.
class RetryButtons : public hud_test::LevelTest {
 protected:
  // Loses (or wins) a run of the level; the result panel is up.
  GameLayer* finish(int level, bool died, int endResult = 0) {
    // A level that fails to open gives null here before either ending is called on it.
    GameLayer* game = openLevel(level);
    if (!game) return nullptr;
    if (died) {
      game->playerDeath();
    } else {
      game->playerPass(endResult);
    }
    return game;
  }
  // Null while no shortfall dialog is up, which is how the cases tell that none opened.
  engine::Node* dialog() { return layer()->getChildByTag(HeartPurchase::kDialogTag); }
  // The dialog must be up, since nothing here checks for null. Index 0 is the buy button and 1 is
  // the back button.
  engine::Node* dialogButton(size_t i) {
    return dialog()->getChildByTag(HeartPurchase::kMenuTag)->getChildren().at(i);
  }
  void activatePass() { UserOptions::updateBypassDate(1), UserOptions::saveOptions(); }
  // Counts what the host has recorded so far, so a case must either clear the calls first or
  // reckon with earlier posts.
  size_t postedScores() { return harness_.host().callsTo(HostCalls::kPostScore.name).size(); }
};

// newRun settles two checks at once: either a different level layer runs and no dialog is up, or
// the lost layer stays and the dialog covers it.
struct HeartCase {
  const char* button;
  bool pass;
  int heartsBefore;
  int heartsAfter;
  bool newRun;
};

// With 3 hearts and no pass a tap leaves 2 and starts a run. With 0 hearts it leaves 0 and opens
// the dialog, but under the pass the same 0 hearts still start a run.
TEST_F(RetryButtons, ReplayAndReviveSpendAHeartUnlessThePassRuns) {
  const HeartCase cases[] = {
      {"BTN_REPLAY", false, 3, 2, true},
      {"BTN_REVIVE", false, 3, 2, true},
      {"BTN_REPLAY", false, 0, 0, false},
      {"BTN_REVIVE", false, 0, 0, false},
      // The pass stays bought for the cases after it.
      {"BTN_REPLAY", true, 3, 3, true},
      {"BTN_REVIVE", true, 0, 0, true},
  };
  for (const HeartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << (c.pass ? " with the pass, " : ", ")
                                    << c.heartsBefore << " hearts");
    if (c.pass) activatePass();
    UserOptions::setGameCoins(c.heartsBefore);
    GameLayer* lost = finish(2, true);
    ASSERT_NE(lost, nullptr);
    tapPanelButton(c.button);
    EXPECT_EQ(UserOptions::getGameCoins(), c.heartsAfter);
    EXPECT_EQ(dialog() != nullptr, !c.newRun) << "the shortfall dialog";
    GameLayer* next = runningLevel();
    // A restart shows as a different layer object. After the tap the old pointer is only compared,
    // never followed.
    EXPECT_EQ(next != lost, c.newRun);
    if (c.newRun) {
      EXPECT_EQ(next->getLevelIndex(), 2);
    }
  }
}

// Both halves read the same stored continue time. Revive must leave it at the moment of death, and
// the replay that follows must bring it back to 0.
TEST_F(RetryButtons, ReviveReplaysUpToThePointOfDeathAndReplayStartsAfresh) {
  GameLayer* lost = openLevel(0, 1.5f);
  // Read before the death, while this layer is certain to be the running one.
  const float deathTime = lost->getElapsed();
  lost->playerDeath();
  tapPanelButton("BTN_REVIVE");
  runningLevel();
  EXPECT_FLOAT_EQ(UserOptions::getContinueTime(), deathTime) << "revive keeps the continue point";

  layer()->playerDeath();  // the scene is still starting; lose again at once
  tapPanelButton("BTN_REPLAY");
  runningLevel();
  EXPECT_FLOAT_EQ(UserOptions::getContinueTime(), 0) << "replay starts from the beginning";
}

TEST_F(RetryButtons, ReplayFromThePausePanelKeepsABetterScore) {
  GameLayer* game = openLevel(0, 1.0f);
  game->pauseClick(nullptr);
  // getScore() is static and not tied to this layer, so the paused run's value is taken before the
  // replay can start another run.
  const int score = GameLayer::getScore();
  tapPanelButton("BTN_REPLAY");
  EXPECT_EQ(UserOptions::getScore(0), score);
}

TEST_F(RetryButtons, WithNoHeartTheDialogHoldsEverythingUntilClosed) {
  UserOptions::setGameCoins(0);
  GameLayer* lost = finish(4, true);
  tapPanelButton("BTN_REPLAY");
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->getZOrder(), 200);
  harness_.advance(0.5f);
  // The result buttons beside the dialog's own (the replay button lies under its buy button).
  for (const char* key : {"BTN_BACK", "BTN_REVIVE"}) {
    // Each tap lands where a covered result button sits; if it got through, the level would
    // restart or a page would open, and the checks below would see it.
    harness_.tap(centreOf(panelButton(key)));
  }
  harness_.pressBack();
  EXPECT_EQ(runningLevel(), lost) << "nothing beneath the dialog reacts";
  // The case never sets the gold, so this is the amount it began with; a purchase would have
  // lowered it.
  EXPECT_EQ(UserOptions::getGolds(), 1000);
  EXPECT_TRUE(PageUtils::pageStack().empty());
}

// levelOpens tells a purchase from a refusal, and page is what topPage() gives afterwards, 0 where
// the level simply starts again.
struct BuyCase {
  int gold;
  int goldAfter;
  bool levelOpens;
  int page;
};

// The two rows sit on either side of the price: 100 gold is just enough and leaves 0, while 99
// buys nothing, stays 99 and leads to the coin shop.
TEST_F(RetryButtons, TheDialogsBuyButtonStartsTheLevelForGoldOrOffersTheCoinShop) {
  const BuyCase cases[] = {{100, 0, true, 0}, {99, 99, false, PAGE_COIN_SHOP}};
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gold << " gold");
    // Pages opened by one row would otherwise still be on the stack when the next row checks
    // topPage().
    PageUtils::resetForTests();
    UserOptions::setGameCoins(0);
    // updateGolds() adds to the balance, so the difference is passed to reach an exact amount:
    // from 1000, adding -900 leaves 100.
    UserOptions::updateGolds(c.gold - UserOptions::getGolds());
    GameLayer* lost = finish(5, true);
    tapPanelButton("BTN_REVIVE");
    harness_.advance(0.3f);
    tap(dialogButton(0));
    EXPECT_EQ(UserOptions::getGolds(), c.goldAfter);
    // Buying starts the level directly and leaves no spare heart behind.
    EXPECT_EQ(UserOptions::getGameCoins(), 0);
    // Null when the running scene is not a level, which is what the refused row expects.
    GameLayer* now = runningLevel();
    if (c.levelOpens) {
      ASSERT_NE(now, nullptr);
      EXPECT_NE(now, lost);
      EXPECT_EQ(now->getLevelIndex(), 5);
    } else {
      EXPECT_EQ(now, nullptr) << "the coin shop is up";
    }
    EXPECT_EQ(topPage(), c.page);
  }
}

TEST_F(RetryButtons, TheDialogsBackButtonLeavesForTheLevelList) {
  UserOptions::setGameCoins(0);
  finish(1, true);
  tapPanelButton("BTN_REPLAY");
  harness_.advance(0.3f);
  tap(dialogButton(1));
  EXPECT_EQ(topPage(), PAGE_LEVEL_SELECT);
}

// Zero hearts make the point: a charge would have to open the dialog instead of level 7.
TEST_F(RetryButtons, NextLevelIsFree) {
  UserOptions::setGameCoins(0);
  finish(6, false);
  tapPanelButton("BTN_NEXTSTAGE");
  GameLayer* next = runningLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getLevelIndex(), 7);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(UserOptions::getGameCoins(), 0);
}

// endResult is handed to playerPass(), and picture is the image the ending must then show.
struct EndingCase {
  int endResult;
  std::string picture;
};

// Index 31 has no level after it, so the next button adds an ending to the same layer instead of
// opening a level. Result 1 shows the localized picture; 2 and 0 share the other one.
TEST_F(RetryButtons, TheLastLevelsNextButtonShowsItsEnding) {
  const EndingCase cases[] = {
      {1, UserOptions::getLocalizationByKey("PIC_TRUEENDING")},
      {2, "HappyEnding.png"},
      {0, "HappyEnding.png"},  // a plain level end still gets a way out
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "end result " << c.endResult);
    PageUtils::resetForTests();
    GameLayer* game = finish(31, false, c.endResult);
    // Taken after the win and before the tap, so the comparison below covers the button alone.
    const int hearts = UserOptions::getGameCoins();
    tapPanelButton("BTN_NEXTSTAGE");
    engine::Node* ending = game->getChildByTag(GameLayer::kEndingTag);
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(hud_test::shows(ending, c.picture));
    EXPECT_EQ(ending->getZOrder(), 200);
    EXPECT_TRUE(GameLayer::isEndingShown());
    EXPECT_EQ(UserOptions::getGameCoins(), hearts);
    // The ending lies on top of the finished level, so the running layer must not change.
    EXPECT_EQ(runningLevel(), game);

    harness_.tap(centreOf(panelButton("BTN_REPLAY")));  // the result menu is off
    // The back key is held too, which leaves the ending's own button as the way out used below.
    harness_.pressBack();
    EXPECT_EQ(runningLevel(), game);
    EXPECT_TRUE(PageUtils::pageStack().empty());

    // The ending's menu hangs on the level under its own tag, beside the picture and not inside
    // it.
    engine::Node* back = game->getChildByTag(GameLayer::kEndingMenuTag)->getChildren().at(0);
    EXPECT_EQ(centreOf(back), engine::Vec2(450, 290));
    tap(back);
    EXPECT_EQ(topPage(), PAGE_LEVEL_SELECT);
  }
}

// The same loss is left twice, first as an ordinary run and then as a challenge, so the differing
// page and post come from the challenge flag.
TEST_F(RetryButtons, BackLeavesForTheLevelListAndAChallengeForTheMainMenu) {
  finish(3, true);
  tapPanelButton("BTN_BACK");
  EXPECT_EQ(topPage(), PAGE_LEVEL_SELECT);
  EXPECT_EQ(postedScores(), 0u);
  EXPECT_FLOAT_EQ(UserOptions::getContinueTime(), 0);

  PageUtils::resetForTests();
  UserOptions::setIsOnChallenge(true);
  finish(3, true);
  tapPanelButton("BTN_BACK");
  EXPECT_EQ(topPage(), PAGE_MAIN);
  // The calls were not cleared in between. The first half posted none, so the single post belongs
  // to this exit.
  EXPECT_EQ(postedScores(), 1u);
  EXPECT_FALSE(UserOptions::isOnChallenge());
}

TEST_F(RetryButtons, ChallengeReplayPostsTheScore) {
  UserOptions::setIsOnChallenge(true);
  finish(0, true);
  // Drops whatever the loss itself sent, so the one post counted below comes from the replay
  // button.
  harness_.host().clearCalls();
  tapPanelButton("BTN_REPLAY");
  const auto posts = harness_.host().callsTo(HostCalls::kPostScore.name);
  ASSERT_EQ(posts.size(), 1u);
  // The score is the second argument and must be held as an int, or std::get throws and the test
  // fails.
  EXPECT_EQ(std::get<int>(posts[0].args.at(1)), GameLayer::getScore());
}

// Leaving for the shop stores the stage, so level 9 is still known there, and clears the continue
// time.
TEST_F(RetryButtons, ShopShortcutRemembersTheLevel) {
  UserOptions::setItemCount(4, 3);
  finish(9, true);
  harness_.advance(0.5f);
  tap(hud_test::buttonShowing(panelMenu(), "button2.png"));
  EXPECT_EQ(topPage(), PAGE_SHOP);
  EXPECT_EQ(UserOptions::getStage(), 9);
  EXPECT_FLOAT_EQ(UserOptions::getContinueTime(), 0);
}

// Each entry leaves the level by another route: death, a pass, and replay or back from the pause
// panel. The panel's buttons exist only once pauseClick() has run, so that call comes first.
TEST_F(RetryButtons, EveryWayOutOfASlowMotionRunPutsTheTimeScaleBack) {
  const std::function<void(RetryButtons&)> ways[] = {
      [](RetryButtons& t) { t.layer()->playerDeath(); },
      [](RetryButtons& t) { t.layer()->playerPass(0); },
      [](RetryButtons& t) { t.layer()->pauseClick(nullptr), t.tapPanelButton("BTN_REPLAY"); },
      [](RetryButtons& t) { t.layer()->pauseClick(nullptr), t.tapPanelButton("BTN_BACK"); },
  };
  int way = 0;
  for (const auto& leave : ways) {
    SCOPED_TRACE(testing::Message() << "way " << way++);
    UserOptions::clearContinueValue();  // a fresh run each time, not a revive
    UserOptions::setItemCount(1, 1);
    openLevel(0, 1.0f);
    tap(itemButton(1));
    // Without proof that the slow motion took hold, the check for 1.0 after leaving would pass on
    // a run that was never slowed.
    ASSERT_FLOAT_EQ(timeScale(), 0.7f);
    leave(*this);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  }
}

}  // namespace
