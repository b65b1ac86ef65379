// Making the record: the first-run values, with and without the host's copy; loading the cached
// values back (items text, date texts) on a later start.
#include <string>

#include "RecordFixture.h"

namespace record_test {
namespace {

using FirstRun = RecordTest;

TEST_F(FirstRun, WithoutAHostCopyStartsWithTheFirstRunValues) {
  record();
  EXPECT_EQ(UserOptions::getGameCoins(), 30);
  EXPECT_EQ(UserOptions::getGolds(), 1000);
  for (int i = 1; i < UserOptions::kItemCount; ++i) EXPECT_EQ(UserOptions::getItemCount(i), 0);
  EXPECT_EQ(levelText(0), "0,0,0,0");
  for (int n = 1; n < UserOptions::kLevelCount; ++n) EXPECT_EQ(levelText(n), "1,0,0,0") << n;
  for (int n = 0; n < UserOptions::kLevelCount; ++n) EXPECT_EQ(UserOptions::getScore(n), 0);
  for (int t = 0; t < UserOptions::kTrophyCount; ++t) {
    EXPECT_TRUE(store().hasKey("thophy" + std::to_string(t)));
  }
  EXPECT_TRUE(UserOptions::getMusic());
  EXPECT_TRUE(UserOptions::getSe());
  EXPECT_EQ(UserOptions::getPicQ(), 1);
  EXPECT_EQ(UserOptions::getBackground(), 2);
  EXPECT_EQ(UserOptions::getLast(), 0);
  EXPECT_EQ(store().getStringForKey("items"), "0,0,0,0,0,0,");
  EXPECT_EQ(store().getStringForKey("countdown"), "-1");
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
  EXPECT_TRUE(UserOptions::bypassExpired());
  EXPECT_TRUE(store().getBoolForKey("created"));
  // Statistics are not touched by the first run.
  EXPECT_FALSE(store().hasKey("vc"));
}

// The launch reads the picture quality before anything else asks for the record.
TEST_F(FirstRun, AnyQueryMakesTheRecordFirst) {
  EXPECT_EQ(UserOptions::getPicQ(), 1);
  EXPECT_TRUE(store().getBoolForKey("created"));
  UserOptions::resetForTests(&store());
  store().setBoolForKey("music", false);
  EXPECT_FALSE(UserOptions::getMusic());  // a made record is not initialised again
}

TEST_F(FirstRun, RestoresWalletProgressAndPassFromTheHostCopy) {
  giveHostRecordMethods();
  const std::time_t passEnd = gNow + 3 * 86400;
  hostCopy_ = "3;345;1,2,3,0,1,2,;500,0,1,3,2;0,1,0,2,0;" + ParseUtils::dateText(passEnd) + ";";
  record();
  EXPECT_EQ(UserOptions::getGameCoins(), 3);
  EXPECT_EQ(UserOptions::getGolds(), 345);
  EXPECT_EQ(UserOptions::getItemCount(1), 2);
  EXPECT_EQ(UserOptions::getItemCount(5), 2);
  EXPECT_EQ(UserOptions::getScore(0), 500);
  EXPECT_EQ(levelText(0), "0,1,3,2");
  EXPECT_EQ(UserOptions::getScore(1), 0);
  EXPECT_EQ(levelText(1), "1,0,2,0");
  EXPECT_EQ(levelText(2), "1,0,0,0");  // no piece for it: the first-run text stays
  EXPECT_FALSE(UserOptions::bypassExpired());
  EXPECT_EQ(UserOptions::getBypassExpireDate(), passEnd);
  // Hearts below five came back, but the countdown stays stopped until a heart is spent.
  EXPECT_EQ(UserOptions::getCountDownTimer(), -1);
}

TEST_F(FirstRun, LaterStartsTakeTheCopysWalletButKeepTheStoredPass) {
  giveHostRecordMethods();
  record();
  UserOptions::updateBypassDate(2);
  UserOptions::saveOptions();
  const std::time_t storedPass = UserOptions::getBypassExpireDate();

  hostCopy_ = "7;50;0,0,1,0,0,0,;900,0,0,1,1;" + ParseUtils::dateText(gNow + 10 * 86400) + ";";
  restart();
  EXPECT_EQ(UserOptions::getGameCoins(), 7);
  EXPECT_EQ(UserOptions::getGolds(), 50);
  EXPECT_EQ(UserOptions::getItemCount(2), 1);
  EXPECT_EQ(UserOptions::getScore(0), 900);
  EXPECT_EQ(levelText(0), "0,0,1,1");
  EXPECT_EQ(UserOptions::getBypassExpireDate(), storedPass);
}

TEST_F(FirstRun, WithoutHostMethodsTheGameRunsOnItsStoreAlone) {
  record();
  UserOptions::updateGolds(-100);
  ASSERT_FALSE(host_->callsTo("callAndroidSaveRecord").empty());
  for (const auto& call : host_->callsTo("callAndroidSaveRecord")) EXPECT_FALSE(call.found);
  restart();
  EXPECT_EQ(UserOptions::getGolds(), 900);
  EXPECT_EQ(UserOptions::getGameCoins(), 30);
}

// The "items" text: each piece that a "," ends is the next item's count.
TEST_F(FirstRun, ItemsTextReadsOnlyCommaEndedPieces) {
  const struct {
    const char* text;
    int counts[6];
  } cases[] = {
      {"3,0,2,", {3, 0, 2, 0, 0, 0}},
      {"3,0,2", {3, 0, 0, 0, 0, 0}},  // no comma after the 2: it is ignored
      {"", {0, 0, 0, 0, 0, 0}},
      {"5", {0, 0, 0, 0, 0, 0}},
      {"1,2,3,4,5,6,7,8,", {1, 2, 3, 4, 5, 6}},
      {"x,2,,4,", {0, 2, 0, 4, 0, 0}},
  };
  for (const auto& c : cases) {
    record();
    store().setStringForKey("items", c.text);
    UserOptions::loadOptions();
    for (int i = 1; i < 6; ++i) EXPECT_EQ(UserOptions::getItemCount(i), c.counts[i]) << c.text;
    // Item 0 is never a count of its own: it reads the hearts.
    EXPECT_EQ(UserOptions::getItemCount(0), UserOptions::getGameCoins());
  }
}

TEST_F(FirstRun, CountdownStartIsStoredAsADateTextAndReadBack) {
  record();
  UserOptions::setGameCoins(3);
  UserOptions::startCountDown();
  EXPECT_EQ(store().getStringForKey("countdown"), "2024/2/5 10:7:9");
  const std::time_t started = gNow;
  gNow += 5000;  // the game is closed for a while
  restart();
  EXPECT_EQ(UserOptions::getCountDownTimer(), started);
}

// Clock-time keys that do not read: the pass is gone, a countdown behaves as if never stored.
TEST_F(FirstRun, UnreadableDateTextsReadAsNoTime) {
  const struct {
    int hearts;
    const char* countdown;
    const char* pass;
    std::time_t expectedCountdown;  // −2: now
  } cases[] = {
      {3, "garbage", "garbage", -2},
      {3, "", "", -2},
      {6, "2024/2/5", "2024/99/1 0:0:0", -1},
      {6, "", "-1", -1},
      {2, "-1", "", -1},
  };
  for (const auto& c : cases) {
    record();
    store().setIntegerForKey("coins", c.hearts);
    store().setStringForKey("countdown", c.countdown);
    store().setStringForKey("bypass_expired", c.pass);
    UserOptions::loadOptions();
    EXPECT_EQ(UserOptions::getCountDownTimer(),
              c.expectedCountdown == -2 ? gNow : c.expectedCountdown)
        << c.countdown;
    EXPECT_TRUE(UserOptions::bypassExpired()) << c.pass;
    EXPECT_EQ(UserOptions::getBypassExpireDate(), -1) << c.pass;
  }
}

TEST_F(FirstRun, AbsentWalletKeysGiveTheLoadingDefaults) {
  record();
  store().setStringForKey("coins", "");
  store().setStringForKey("golds", "lots");
  UserOptions::loadOptions();
  EXPECT_EQ(UserOptions::getGameCoins(), 30);
  EXPECT_EQ(UserOptions::getGolds(), 1000);
}

}  // namespace
}  // namespace record_test
