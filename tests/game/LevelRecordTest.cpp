// Level records: reading the stored text, the new-record rule of a won run, opening the next
// level, best scores and the level-flow values.
#include <string>

#include "RecordFixture.h"

namespace record_test {
namespace {

using LevelRecord = RecordTest;

// One level won again and again; each row sees the text the row before it stored.
TEST_F(LevelRecord, AWonRunImprovesTheRecordByTheNewRecordRule) {
  // A stored text reads lock, perfect, suns, hearts. Hearts keep their best value: the third run
  // brings 0 and the 3 stays. Perfect follows the latest stored run, so the second and last rows
  // drop it to 0.
  const struct {
    int suns;
    bool perfect;
    int hearts;
    const char* stored;
    bool newRecord;
  } runs[] = {
      {2, true, 1, "0,1,2,1", true},    // first win on "1,0,0,0"
      {2, false, 3, "0,0,2,3", false},  // more hearts only: stored, perfect lost, no record
      {2, true, 0, "0,1,2,3", true},    // same suns, now perfect
      {1, true, 0, "0,1,2,3", false},   // fewer suns: unchanged
      {3, false, 0, "0,0,3,3", true},   // more suns
  };
  record();
  for (const auto& run : runs) {
    // The arguments go in as suns, perfect, hearts, while the text holds perfect before suns.
    EXPECT_EQ(UserOptions::saveLevel(3, run.suns, run.perfect, run.hearts), run.newRecord)
        << run.stored;
    EXPECT_EQ(levelText(3), run.stored);
  }
}

TEST_F(LevelRecord, AWinOpensTheNextLevelKeepingItsNumbers) {
  record();
  // Locked, and one number short: opening it turns the leading 1 into 0, keeps perfect and the 2
  // suns, and writes the missing hearts as 0.
  store().setStringForKey("level5", "1,1,2");
  UserOptions::saveLevel(4, 1, false, 0);
  EXPECT_EQ(levelText(5), "0,1,2,0");
  UserOptions::saveLevel(31, 1, false, 0);  // the last level has no next one
  EXPECT_FALSE(store().hasKey("level32"));
}

TEST_F(LevelRecord, AWinSavesTheRecordAndItsCopy) {
  giveHostRecordMethods();
  record();
  UserOptions::saveLevel(0, 1, true, 0);
  ASSERT_EQ(savedCopies_.size(), 1u);
  // A level's piece is its score followed by its text: score 0, then "0,1,1,0" for level 0, then
  // the untouched level 1.
  EXPECT_NE(savedCopies_.back().find(";0,0,1,1,0;0,0,0,0,0;"), std::string::npos);
}

TEST_F(LevelRecord, ReadingATextTakesMissingNumbersAsZero) {
  // A piece that is no number counts as zero without shifting the ones after it: "0,x,2,y" still
  // gives 2 suns. A fifth number is ignored.
  const struct {
    const char* text;
    bool perfect;
    int suns, hearts;
  } cases[] = {
      {"1,1,3,2", true, 3, 2},  {"1,0,2", false, 2, 0}, {"0,1", true, 0, 0},
      {"", false, 0, 0},        {"junk", false, 0, 0},  {"0,x,2,y", false, 2, 0},
      {"0,1,2,3,9", true, 2, 3},
  };
  record();
  for (const auto& c : cases) {
    store().setStringForKey("level9", c.text);
    tUserLevel level;
    // Set beforehand so that the false expected below must have been written by getLevel.
    level.locked = true;
    UserOptions::getLevel(9, level);
    EXPECT_FALSE(level.locked) << c.text;  // every level reads as open
    EXPECT_EQ(level.perfect, c.perfect) << c.text;
    EXPECT_EQ(level.suns, c.suns) << c.text;
    EXPECT_EQ(level.hearts, c.hearts) << c.text;
  }
}

TEST_F(LevelRecord, AShortStoredTextIsRewrittenWhole) {
  record();
  store().setStringForKey("level2", "0,1");
  // A run that improves nothing leaves the text as it was, still two numbers long; only the better
  // run below writes all four.
  EXPECT_FALSE(UserOptions::saveLevel(2, 0, true, 0));  // nothing better than "0 suns, perfect"
  EXPECT_EQ(levelText(2), "0,1");
  EXPECT_TRUE(UserOptions::saveLevel(2, 1, false, 0));
  EXPECT_EQ(levelText(2), "0,0,1,0");
}

TEST_F(LevelRecord, NumbersThatAreNoLevelStoreNothing) {
  giveHostRecordMethods();
  record();
  EXPECT_FALSE(UserOptions::saveLevel(-1, 3, true, 3));
  EXPECT_FALSE(UserOptions::saveLevel(32, 3, true, 3));
  EXPECT_FALSE(store().hasKey("level-1"));
  // Level 33 is what a win on 32 would open, so its absence shows that the opening step was
  // skipped too.
  EXPECT_FALSE(store().hasKey("level33"));
  EXPECT_TRUE(savedCopies_.empty());
}

TEST_F(LevelRecord, BestScoresOnlyRiseAndOnlyARiseSaves) {
  giveHostRecordMethods();
  record();
  UserOptions::setScore(5000, 2);
  ASSERT_EQ(savedCopies_.size(), 1u);
  // An equal score, a lower one and two level numbers outside 0 to 31 follow; none of them may add
  // a second copy.
  UserOptions::setScore(5000, 2);
  UserOptions::setScore(10, 2);
  UserOptions::setScore(9000, 32);
  UserOptions::setScore(9000, -1);
  EXPECT_EQ(savedCopies_.size(), 1u);
  EXPECT_EQ(UserOptions::getScore(2), 5000);
  EXPECT_EQ(UserOptions::getScore(32), 0);
  restart();
  EXPECT_EQ(UserOptions::getScore(2), 5000);
}

// The hook is a plain function with no access to the fixture, so its count lives at namespace
// scope.
int gEndFlyingSent = 0;
void countEndFlying() { ++gEndFlyingSent; }

TEST_F(LevelRecord, TheContinuePointReadsZeroOnceCleared) {
  record();
  UserOptions::setEndFlyingHook(&countEndFlying);
  EXPECT_EQ(UserOptions::getContinueTime(), 0.f);
  UserOptions::setContinueValue(12.5f, 7, 3000);
  EXPECT_EQ(UserOptions::getContinueTime(), 12.5f);
  EXPECT_EQ(UserOptions::getContinueIndex(), 7);
  EXPECT_EQ(UserOptions::getContinueScore(), 3000);
  // Zeroed right before the clear, so that the one call expected below can only come from
  // clearContinueValue.
  gEndFlyingSent = 0;
  UserOptions::clearContinueValue();
  EXPECT_EQ(UserOptions::getContinueTime(), 0.f);
  EXPECT_EQ(UserOptions::getContinueIndex(), 0);
  EXPECT_EQ(UserOptions::getContinueScore(), 0);
  EXPECT_EQ(gEndFlyingSent, 1);
  // Removed so that the hook does not stay set after this test.
  UserOptions::setEndFlyingHook(nullptr);
}

TEST_F(LevelRecord, LevelToPlayLastLevelAndChallengeFlag) {
  record();
  EXPECT_EQ(UserOptions::getStage(), -1);
  UserOptions::setStage(12);
  EXPECT_EQ(UserOptions::getStage(), 12);
  UserOptions::setLast(12);
  EXPECT_FALSE(UserOptions::isOnChallenge());
  // Set to true before the restart, so that the false read at the end shows the flag is not
  // persisted.
  UserOptions::setIsOnChallenge(true);
  EXPECT_TRUE(UserOptions::isOnChallenge());
  restart();
  EXPECT_EQ(UserOptions::getLast(), 12);  // persisted
  EXPECT_EQ(UserOptions::getStage(), -1);  // not persisted
  EXPECT_FALSE(UserOptions::isOnChallenge());
}

}  // namespace
}  // namespace record_test
