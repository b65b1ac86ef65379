// Trophies: computed from the level records, awarded by won runs at the end of a stage, and by
// lifetime statistics crossing their thresholds — each award raising the transaction flag.
#include <string>

#include "RecordFixture.h"

namespace record_test {
namespace {

using Trophy = RecordTest;

// Writes the eight level texts of a stage with the given suns and hearts each.
void fillStage(engine::KeyValueStore& store, int stage, int suns, int heartsEach) {
  for (int n = stage * 8; n < stage * 8 + 8; ++n) {
    store.setStringForKey("level" + std::to_string(n),
                          "0,0," + std::to_string(suns) + "," + std::to_string(heartsEach));
  }
}

TEST_F(Trophy, OpeningTrophiesAlwaysReadAsEarned) {
  record();
  for (int t : {0, 3, 6, 9}) EXPECT_TRUE(UserOptions::getThopy(t)) << t;
  for (int t : {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 14, 19}) EXPECT_FALSE(UserOptions::getThopy(t)) << t;
}

TEST_F(Trophy, StageTrophiesAreComputedFromTheLevelRecords) {
  const struct {
    int stage;
    int heartsTrophy, heartsNeeded;
    int sunsTrophy;
  } stages[] = {{0, 1, 28, 2}, {1, 4, 14, 5}, {2, 7, 10, 8}, {3, 10, 20, 11}};
  record();
  for (const auto& s : stages) {
    fillStage(store(), s.stage, 2, 0);
    // One short of the hearts in the stage's last level, then exactly enough.
    const int lastLevel = s.stage * 8 + 7;
    store().setStringForKey("level" + std::to_string(lastLevel),
                            "0,0,3," + std::to_string(s.heartsNeeded - 1));
    EXPECT_FALSE(UserOptions::getThopy(s.heartsTrophy)) << s.stage;
    store().setStringForKey("level" + std::to_string(lastLevel),
                            "0,0,3," + std::to_string(s.heartsNeeded));
    EXPECT_TRUE(UserOptions::getThopy(s.heartsTrophy)) << s.stage;

    EXPECT_FALSE(UserOptions::getThopy(s.sunsTrophy)) << s.stage;
    fillStage(store(), s.stage, 3, 0);
    EXPECT_TRUE(UserOptions::getThopy(s.sunsTrophy)) << s.stage;
    fillStage(store(), s.stage, 4, 0);  // all suns means exactly three
    EXPECT_FALSE(UserOptions::getThopy(s.sunsTrophy)) << s.stage;
  }
}

TEST_F(Trophy, TheGrandTrophiesNeedAllFourStages) {
  record();
  for (int stage = 0; stage < 4; ++stage) fillStage(store(), stage, 3, 4);
  EXPECT_TRUE(UserOptions::getThopy(12));
  EXPECT_TRUE(UserOptions::getThopy(13));
  fillStage(store(), 2, 2, 1);  // stage 2: 8 hearts, not all suns
  EXPECT_FALSE(UserOptions::getThopy(12));
  EXPECT_FALSE(UserOptions::getThopy(13));
}

// Awards at the end of a stage repeat every time their condition holds when the level is won.
TEST_F(Trophy, WinningAStagesLastLevelAwardsItsTrophiesEveryTime) {
  record();
  fillStage(store(), 0, 1, 4);  // 32 hearts
  for (int round = 0; round < 2; ++round) {
    store().setBoolForKey("thophy1", false);
    UserOptions::beginTrans();
    UserOptions::saveLevel(7, 1, false, 0);
    EXPECT_TRUE(UserOptions::commit()) << round;
    EXPECT_TRUE(store().getBoolForKey("thophy1")) << round;
  }
  UserOptions::beginTrans();
  UserOptions::saveLevel(6, 1, false, 0);  // not a stage's last level
  EXPECT_FALSE(UserOptions::commit());
}

TEST_F(Trophy, EachStageTrophyHasItsOwnCondition) {
  record();
  fillStage(store(), 1, 3, 1);  // 8 hearts < 14, all suns
  UserOptions::beginTrans();
  UserOptions::saveLevel(15, 3, false, 1);
  EXPECT_TRUE(UserOptions::commit());  // the suns trophy
  EXPECT_TRUE(store().getBoolForKey("thophy5"));
  EXPECT_FALSE(store().getBoolForKey("thophy4"));
}

TEST_F(Trophy, TheRunJustWonCountsTowardTheStage) {
  record();
  fillStage(store(), 0, 3, 3);  // 24 hearts
  store().setStringForKey("level7", "0,0,3,0");  // 21
  UserOptions::saveLevel(7, 3, false, 7);          // now 28
  EXPECT_TRUE(store().getBoolForKey("thophy1"));
}

TEST_F(Trophy, TheLastLevelAlwaysRaisesTheFlag) {
  record();
  UserOptions::beginTrans();
  EXPECT_FALSE(UserOptions::commit());
  UserOptions::saveLevel(31, 0, false, 0);
  EXPECT_TRUE(UserOptions::commit());
  EXPECT_TRUE(store().getBoolForKey("thophy9"));
  EXPECT_FALSE(store().getBoolForKey("thophy10"));
  EXPECT_FALSE(store().getBoolForKey("thophy11"));
}

TEST_F(Trophy, StoredTrophiesAndTheFlag) {
  record();
  UserOptions::beginTrans();
  UserOptions::setThopy(19, true);
  EXPECT_FALSE(UserOptions::commit());  // storing leaves the flag alone
  EXPECT_TRUE(UserOptions::getThopy(19));
  UserOptions::newThopy(15);
  EXPECT_TRUE(UserOptions::commit());
  EXPECT_TRUE(UserOptions::getThopy(15));
  UserOptions::beginTrans();
  EXPECT_FALSE(UserOptions::commit());
}

// Each statistic's trophy goes to the one addition that crosses its threshold.
TEST_F(Trophy, StatisticsAwardTheirTrophyOnceWhenCrossingTheThreshold) {
  const struct {
    const char* key;
    void (*add)(int);
    int (*get)();
    int trophy, threshold;
  } statistics[] = {
      {"vc", &UserOptions::addVC, &UserOptions::getVC, 14, 99},
      {"onplane", &UserOptions::addOnPlane, &UserOptions::getOnPlane, 15, 99},
      {"onleaf", &UserOptions::addOnLeaf, &UserOptions::getOnLeaf, 16, 99},
      {"onufo", &UserOptions::addOnUFO, &UserOptions::getOnUFO, 17, 99},
      {"die", &UserOptions::addDie, &UserOptions::getDie, 18, 200},
  };
  record();
  for (const auto& s : statistics) {
    EXPECT_EQ(s.get(), 0) << s.key;
    store().setIntegerForKey(s.key, s.threshold - 2);
    const std::string trophy = "thophy" + std::to_string(s.trophy);

    UserOptions::beginTrans();
    s.add(1);
    EXPECT_FALSE(UserOptions::commit()) << s.key;
    EXPECT_FALSE(store().getBoolForKey(trophy)) << s.key;

    UserOptions::beginTrans();
    s.add(5);
    EXPECT_TRUE(UserOptions::commit()) << s.key;
    EXPECT_TRUE(store().getBoolForKey(trophy)) << s.key;
    EXPECT_EQ(s.get(), s.threshold + 4) << s.key;

    store().setBoolForKey(trophy, false);
    UserOptions::beginTrans();
    s.add(1);
    EXPECT_FALSE(UserOptions::commit()) << s.key;
    EXPECT_FALSE(store().getBoolForKey(trophy)) << s.key;
  }
  UserOptions::beginTrans();
  UserOptions::addSun(500);
  EXPECT_FALSE(UserOptions::commit());
  EXPECT_EQ(UserOptions::getSun(), 500);
}

TEST_F(Trophy, StatisticsSurviveARestart) {
  record();
  UserOptions::addDie(3);
  restart();
  EXPECT_EQ(UserOptions::getDie(), 3);
}

}  // namespace
}  // namespace record_test
