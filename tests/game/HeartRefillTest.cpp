// Hearts refill one per 480 s of countdown up to five; spending one restarts the countdown.
// Gold and items change and save at once.
#include "RecordFixture.h"

namespace record_test {
namespace {

using Hearts = RecordTest;

TEST_F(Hearts, TheCountdownCreditsWholeIntervalsUpToFive) {
  const struct {
    int hearts;
    int startedAgo;  // seconds; −1: the countdown is stopped
    int expectedHearts;
    bool restarted;  // countdown restarted from now (else stopped or untouched)
    bool running;
  } cases[] = {
      {2, 1000, 4, true, true},    // 2 intervals; the remaining 40 s are lost
      {4, 3000, 5, false, false},  // capped at five, countdown stops
      {3, 480, 3, false, true},    // exactly one interval: nothing yet
      {3, 481, 4, true, true},
      {0, 480 * 5 + 1, 5, false, false},
      {3, -1, 3, false, false},    // stopped (wallet came back from the copy): nothing
      {6, 5000, 6, false, false},  // at five or more the countdown only stops
      {3, -300, 3, false, true},   // a clock that went back credits nothing
  };
  record();
  for (const auto& c : cases) {
    UserOptions::setGameCoins(c.hearts);
    if (c.startedAgo == -1) {
      UserOptions::stopCountDown();
    } else {
      const std::time_t now = gNow;
      gNow -= c.startedAgo;
      UserOptions::startCountDown();
      gNow = now;
    }
    const std::time_t before = UserOptions::getCountDownTimer();
    UserOptions::getCountDownCoins();
    EXPECT_EQ(UserOptions::getGameCoins(), c.expectedHearts) << c.hearts << " / " << c.startedAgo;
    const std::time_t after = UserOptions::getCountDownTimer();
    if (c.restarted) {
      EXPECT_EQ(after, gNow) << c.hearts << " / " << c.startedAgo;
    } else if (c.running) {
      EXPECT_EQ(after, before) << c.hearts << " / " << c.startedAgo;
    } else {
      EXPECT_EQ(after, -1) << c.hearts << " / " << c.startedAgo;
    }
  }
}

TEST_F(Hearts, SpendingBelowFiveStartsTheCountdownAndBuyingAboveFiveNeverDoes) {
  record();
  UserOptions::setGameCoins(5);
  UserOptions::stopCountDown();
  UserOptions::addGameCoin(1);
  EXPECT_EQ(UserOptions::getGameCoins(), 6);
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
  UserOptions::removeGameCoin();
  EXPECT_EQ(UserOptions::getGameCoins(), 5);
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
  UserOptions::removeGameCoin();
  EXPECT_EQ(UserOptions::getGameCoins(), 4);
  EXPECT_EQ(UserOptions::getCountDownTimer(), gNow);
  // Every spent heart restarts the eight minutes.
  gNow += 300;
  UserOptions::removeGameCoin();
  EXPECT_EQ(UserOptions::getCountDownTimer(), gNow);
  // Reaching five by a purchase stops it.
  UserOptions::addGameCoin(2);
  EXPECT_EQ(UserOptions::getGameCoins(), 5);
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
}

TEST_F(Hearts, RefillAddingNeverLiftsHeartsAlreadyAtFive) {
  record();
  UserOptions::setGameCoins(5);
  UserOptions::addGameCoin(2, true);
  EXPECT_EQ(UserOptions::getGameCoins(), 5);
  UserOptions::setGameCoins(4);
  UserOptions::addGameCoin(2, true);
  EXPECT_EQ(UserOptions::getGameCoins(), 6);
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
}

TEST_F(Hearts, TimeWhileTheGameIsClosedCounts) {
  record();
  UserOptions::setGameCoins(1);
  UserOptions::removeGameCoin();  // 0 hearts, countdown from now
  gNow += 3 * 480 + 10;
  restart();
  UserOptions::getCountDownCoins();
  EXPECT_EQ(UserOptions::getGameCoins(), 3);
}

TEST_F(Hearts, EveryWalletChangeIsSavedWithItsCopy) {
  giveHostRecordMethods();
  record();
  UserOptions::removeGameCoin();
  UserOptions::updateGolds(-250);
  UserOptions::setItemCount(1, 3);
  EXPECT_EQ(savedCopies_.size(), 3u);
  EXPECT_EQ(savedCopies_.back().rfind("29;750;0,3,0,0,0,0,;", 0), 0u);
  restart();
  EXPECT_EQ(UserOptions::getGameCoins(), 29);
  EXPECT_EQ(UserOptions::getGolds(), 750);
  EXPECT_EQ(UserOptions::getItemCount(1), 3);
}

TEST_F(Hearts, ItemCountsStayAtZeroOrAboveAndOnlyItemsZeroToFiveExist) {
  record();
  UserOptions::setItemCount(2, 3);
  UserOptions::setItemCount(2, -5);
  EXPECT_EQ(UserOptions::getItemCount(2), 0);
  UserOptions::setItemCount(6, 4);
  UserOptions::setItemCount(-1, 4);
  EXPECT_EQ(UserOptions::getItemCount(6), 0);
  EXPECT_EQ(UserOptions::getItemCount(-1), 0);
  EXPECT_EQ(store().getStringForKey("items"), "0,0,0,0,0,0,");
}

TEST_F(Hearts, GoldMayGoBelowZero) {
  record();
  UserOptions::updateGolds(-1500);
  EXPECT_EQ(UserOptions::getGolds(), -500);
}

}  // namespace
}  // namespace record_test
