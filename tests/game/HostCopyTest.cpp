// The one-line record copy on the host: what a save sends, reading it back at a start, and
// damaged copies that must not overwrite good keys.
#include <string>

#include "RecordFixture.h"

namespace record_test {
namespace {

using HostCopy = RecordTest;

TEST_F(HostCopy, AFreshRecordSendsItsWalletAndEveryLevelAfterASave) {
  giveHostRecordMethods();
  record();
  UserOptions::saveOptions();
  ASSERT_EQ(savedCopies_.size(), 1u);
  EXPECT_EQ(savedCopies_.back(), freshCopy());
}

TEST_F(HostCopy, CarriesScoresLevelTextsAndThePass) {
  giveHostRecordMethods();
  record();
  UserOptions::saveLevel(0, 2, true, 1);
  UserOptions::setScore(4200, 0);
  UserOptions::setItemCount(3, 2);
  UserOptions::updateBypassDate(1);
  UserOptions::saveOptions();
  const std::string& copy = savedCopies_.back();
  EXPECT_EQ(copy.rfind("30;1000;0,0,0,2,0,0,;4200,0,1,2,1;0,0,0,0,0;", 0), 0u) << copy;
  EXPECT_NE(copy.find(";" + ParseUtils::dateText(gNow + 86400) + ";"), std::string::npos);
}

// The copy's level texts come from getLevel, whose first number is always 0: reading the copy
// back opens every level in the store.
TEST_F(HostCopy, ReadingAFreshCopyBackOpensEveryLevel) {
  giveHostRecordMethods();
  hostCopy_ = freshCopy();
  record();
  for (int n = 0; n < UserOptions::kLevelCount; ++n) EXPECT_EQ(levelText(n), "0,0,0,0") << n;
  EXPECT_EQ(UserOptions::getGameCoins(), 30);
  EXPECT_EQ(UserOptions::getGolds(), 1000);
  EXPECT_TRUE(UserOptions::bypassExpired());
}

// Saving never writes "level%d": a store without them still saves, and copies open levels.
TEST_F(HostCopy, ARecordWithoutLevelTextsStillSavesAndCopies) {
  giveHostRecordMethods();
  store().setBoolForKey("created", true);
  store().flush();
  record();
  UserOptions::saveOptions();
  EXPECT_EQ(savedCopies_.back(), freshCopy());
  for (int n = 0; n < UserOptions::kLevelCount; ++n) {
    EXPECT_FALSE(store().hasKey("level" + std::to_string(n))) << n;
  }
}

// Every later start reads the copy again. A piece that does not read as what its place holds
// is skipped and leaves the stored key alone; the pieces around it still apply.
TEST_F(HostCopy, DamagedPiecesNeverOverwriteGoodKeys) {
  const std::string goodLevels = "100,0,1,3,2;200,0,0,2,1;";
  const struct {
    const char* name;
    std::string copy;
    int hearts, gold, item1, score0, score1;
    const char* level0;
    const char* level1;
  } cases[] = {
      {"a good copy", "4;5;0,6,0,0,0,0,;" + goodLevels, 4, 5, 6, 100, 200, "0,1,3,2", "0,0,2,1"},
      {"non-numeric hearts", "many;5;" , 9, 5, 1, 10, 20, "0,1,1,1", "0,0,1,0"},
      {"empty pieces are skipped", ";;4;;5;", 4, 5, 1, 10, 20, "0,1,1,1", "0,0,1,0"},
      {"items without commas", "4;5;7;" + goodLevels, 4, 5, 1, 100, 200, "0,1,3,2", "0,0,2,1"},
      {"items with a word", "4;5;1,x,;", 4, 5, 1, 10, 20, "0,1,1,1", "0,0,1,0"},
      {"a level with fewer numbers", "4;5;0,0,0,0,0,0,;100,0,1;200,0,0,2,1;", 4, 5, 0, 10, 200,
       "0,1,1,1", "0,0,2,1"},
      {"a level with a word", "4;5;0,0,0,0,0,0,;1x0,0,1,3,2;", 4, 5, 0, 10, 20, "0,1,1,1",
       "0,0,1,0"},
      {"only hearts", "4;", 4, 8, 1, 10, 20, "0,1,1,1", "0,0,1,0"},
      {"a stray pass in the middle", "4;5;0,0,0,0,0,0,;-1;200,0,0,2,1;", 4, 5, 0, 10, 200,
       "0,1,1,1", "0,0,2,1"},
      {"spaces", " 4;5 ;", 9, 8, 1, 10, 20, "0,1,1,1", "0,0,1,0"},
  };
  giveHostRecordMethods();
  for (const auto& c : cases) {
    hostCopy_.clear();
    restart();
    record();
    store().setIntegerForKey("coins", 9);
    store().setIntegerForKey("golds", 8);
    store().setStringForKey("items", "0,1,0,0,0,0,");
    store().setIntegerForKey("score0", 10);
    store().setIntegerForKey("score1", 20);
    store().setStringForKey("level0", "0,1,1,1");
    store().setStringForKey("level1", "0,0,1,0");
    store().flush();

    hostCopy_ = c.copy;
    restart();
    record();
    EXPECT_EQ(UserOptions::getGameCoins(), c.hearts) << c.name;
    EXPECT_EQ(UserOptions::getGolds(), c.gold) << c.name;
    EXPECT_EQ(UserOptions::getItemCount(1), c.item1) << c.name;
    EXPECT_EQ(UserOptions::getScore(0), c.score0) << c.name;
    EXPECT_EQ(UserOptions::getScore(1), c.score1) << c.name;
    EXPECT_EQ(levelText(0), c.level0) << c.name;
    EXPECT_EQ(levelText(1), c.level1) << c.name;
  }
}

TEST_F(HostCopy, PiecesBeyondTheLastLevelAreIgnored) {
  giveHostRecordMethods();
  hostCopy_ = "30;1000;0,0,0,0,0,0,;";
  for (int n = 0; n < 40; ++n) hostCopy_ += std::to_string(n) + ",0,0,1,0;";
  record();
  EXPECT_EQ(UserOptions::getScore(31), 31);
  EXPECT_FALSE(store().hasKey("score32"));
  EXPECT_FALSE(store().hasKey("level39"));
}

TEST_F(HostCopy, AFirstRunRestoresOnlyAPassThatReads) {
  giveHostRecordMethods();
  hostCopy_ = "30;1000;0,0,0,0,0,0,;tomorrow;";
  record();
  EXPECT_EQ(store().getStringForKey("bypass_expired"), "-1");
  EXPECT_TRUE(UserOptions::bypassExpired());
}

}  // namespace
}  // namespace record_test
