// The time-limited pass: buying days, expiry, the remaining-time text built from the localized
// "DAY" and "LEFT"; and the localization file chosen by the host's language.
#include "RecordFixture.h"

namespace record_test {
namespace {

using Pass = RecordTest;

// Buys a day, then sets the clock relative to the resulting end date. Reading that date back
// matters, as an earlier case may have left a running pass that the purchase extends. For 90061 s
// on a new one-day pass the clock moves back by 3661 s.
void runPassFor(int secondsLeft) {
  UserOptions::updateBypassDate(1);
  UserOptions::saveOptions();
  // Move the clock so exactly `secondsLeft` remain.
  gNow = UserOptions::getBypassExpireDate() - secondsLeft;
}

// The day part appears only from 86400 s on; hours are not padded, minutes and seconds are. 90061
// s is one day plus 3661 s, hence "1d 1:01:01".
TEST_F(Pass, RemainingTimeText) {
  const struct {
    int language;
    int secondsLeft;
    const char* text;
  } cases[] = {
      {0, 90061, "1d 1:01:01 left"},
      {0, 3725, "1:02:05 left"},
      {0, 86400, "1d 0:00:00 left"},
      {0, 1, "0:00:01 left"},
      {1, 90061, "1일 1:01:01 남음"},
      {1, 3725, "1:02:05 남음"},
  };
  for (const auto& c : cases) {
    // The language must be in place before the restart, since a loaded localization is kept until
    // it is chosen again.
    giveHostLanguage(c.language);
    restart();
    record();
    runPassFor(c.secondsLeft);
    EXPECT_EQ(UserOptions::getBypassRemainTime(), c.text) << c.secondsLeft;
  }
}

TEST_F(Pass, NoTextOnceThePassHasRunOut) {
  record();
  EXPECT_EQ(UserOptions::getBypassRemainTime(), "");
  runPassFor(10);
  EXPECT_FALSE(UserOptions::bypassExpired());
  // Exactly zero seconds remain now, and that already counts as expired.
  gNow += 10;
  EXPECT_TRUE(UserOptions::bypassExpired());
  EXPECT_EQ(UserOptions::getBypassRemainTime(), "");
}

TEST_F(Pass, BuyingOnAnExpiredPassStartsFromNowWithoutSaving) {
  giveHostRecordMethods();
  record();
  UserOptions::updateBypassDate(1);
  EXPECT_EQ(UserOptions::getBypassExpireDate(), gNow + 86400);
  EXPECT_TRUE(savedCopies_.empty());  // the purchase saves right after it takes the gold
}

// The first purchase finds no pass and does not save, so saveOptions sends copy one; the extension
// saves by itself and sends copy two. The end date is 2 + 7 days from now and survives a restart.
TEST_F(Pass, BuyingOnARunningPassAddsToItsEndAndSaves) {
  giveHostRecordMethods();
  record();
  UserOptions::updateBypassDate(2);
  UserOptions::saveOptions();
  UserOptions::updateBypassDate(7);
  EXPECT_EQ(savedCopies_.size(), 2u);
  EXPECT_EQ(UserOptions::getBypassExpireDate(), gNow + 9 * 86400);
  restart();
  EXPECT_EQ(UserOptions::getBypassExpireDate(), gNow + 9 * 86400);
}

using Localization = RecordTest;

TEST_F(Localization, TheHostsLanguageChoosesTheFile) {
  const struct {
    int language;  // −1: the host lacks the method
    const char* day;
  } cases[] = {{1, "일"}, {0, "d"}, {2, "d"}, {-1, "d"}};
  for (const auto& c : cases) {
    // A new host for each case, because a registered language method would otherwise remain for
    // the −1 case.
    host_ = std::make_shared<engine::host::InProcessHost>();
    engine::host::setBackend(host_);
    if (c.language != -1) giveHostLanguage(c.language);
    restart();
    EXPECT_EQ(UserOptions::getLocalizationByKey("DAY"), c.day) << c.language;
  }
}

TEST_F(Localization, AMissingKeyGivesAnEmptyText) {
  EXPECT_EQ(UserOptions::getLocalizationByKey("NO_SUCH_KEY"), "");
  // Shows that the file was loaded, so the empty text above is due to the key.
  EXPECT_EQ(UserOptions::getLocalizationByKey("LEFT"), "left");
}

TEST_F(Localization, ALanguageChangeTakesEffectAtTheNextChoice) {
  giveHostLanguage(0);
  const std::string before = UserOptions::getLocalizationByKey("LEFT");
  giveHostLanguage(1);
  EXPECT_EQ(UserOptions::getLocalizationByKey("LEFT"), "left");  // kept until chosen again
  UserOptions::setLocalizationData();
  EXPECT_EQ(UserOptions::getLocalizationByKey("LEFT"), "남음");
  EXPECT_EQ(before, "left");  // texts handed out earlier are the caller's own
}

TEST_F(Localization, AMissingFileGivesEmptyTexts) {
  // The resource root is changed before the first query, which is when the texts are loaded.
  engine::Files::getInstance()->setResourceRoot(ZB_FIXTURES_DIR "/record/none");
  engine::Files::getInstance()->setSearchPaths({});
  EXPECT_EQ(UserOptions::getLocalizationByKey("DAY"), "");
}

// The format comes from a data file, so fillNumber puts the 10 in itself.
TEST_F(Localization, LocalizedFormatsAreFilledWithoutPrintf) {
  EXPECT_EQ(ParseUtils::fillNumber(UserOptions::getLocalizationByKey("ITEMDESC"), 10),
            "itemdesc_10_en.png");
}

}  // namespace
}  // namespace record_test
