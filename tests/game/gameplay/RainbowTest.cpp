// Challenge runs: the random lists drawn with divisor m − 1, the next list when one runs out, the
// plain object nodes and the one rainbow ground under the whole run.
#include "LevelSceneFixture.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/SpriteBatch.h"

namespace {

using Challenge = LevelSceneTest;

// The lists of the fixture, told apart by their first object.
int listOf(GameLayer* layer) {
  const std::string first = layer->getLevelScript()["0"]["name"].asString();
  if (first == "Sign") return 0;
  if (first == "Fern") return 1;
  if (first == "Planet") return 2;
  return -1;
}

// The numbers the game's generator gives a run with this seed, in order.
std::vector<uint32_t> randomsForSeed(uint32_t seed, int count) {
  static uint32_t clockSeed;
  clockSeed = seed;
  ParseUtils::setClock([] { return LevelRun::clockForSeed(clockSeed); });
  ParseUtils::resetRandomForTests();
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(ParseUtils::getRandom());
  ParseUtils::resetRandomForTests();
  return out;
}

TEST_F(Challenge, DrawsAListWithDivisorOneLessThanTheListCount) {
  makeHarness({480, 320}, "challenge");
  for (uint32_t seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    const uint32_t first = randomsForSeed(seed, 1)[0];
    ASSERT_TRUE(open(3, true, seed));
    EXPECT_EQ(listOf(layer()), int(first % 2));  // three lists: the last one is never drawn
  }
}

TEST_F(Challenge, TheNextListIsDrawnWhenOneRunsOut) {
  constexpr uint32_t kSeed = 7;
  const std::vector<uint32_t> r = randomsForSeed(kSeed, 2);
  makeHarness({480, 320}, "challenge");
  ASSERT_TRUE(open(3, true, kSeed));
  EXPECT_EQ(listOf(layer()), int(r[0] % 2));
  ASSERT_TRUE(stepUntil([&] { return GameLayer::getChallengeCursor().next >= 1; }));
  // The list's last record (0.5 s) ends it; in that frame the cursor and clock go back to 0 and
  // the next list is drawn, whose time-0 record comes in the frame after.
  ASSERT_TRUE(stepUntil([&] { return GameLayer::getChallengeCursor().next != 1; }));
  EXPECT_EQ(GameLayer::getChallengeCursor().next, 0);
  EXPECT_FLOAT_EQ(GameLayer::getChallengeCursor().clock, 0);
  EXPECT_FALSE(GameLayer::getChallengeCursor().finished);
  EXPECT_EQ(listOf(layer()), int(r[1] % 2));
  frames(1);
  EXPECT_EQ(GameLayer::getChallengeCursor().next, 1);
}

TEST_F(Challenge, ObjectsGoIntoPlainNodesOverOneRainbowGround) {
  ASSERT_TRUE(open(0, true));
  frames(80);  // the level starts: the rainbow is made before the loop's first frame
  EXPECT_EQ(dynamic_cast<engine::SpriteBatch*>(layer()->getObjectNodeA()), nullptr);
  EXPECT_EQ(dynamic_cast<engine::SpriteBatch*>(layer()->getObjectNodeB()), nullptr);
  EXPECT_EQ(countObjects(layer()->getObjectNodeA(), GameObject::kRainbowName), 1);
  frames(600);
  EXPECT_EQ(countObjects(layer()->getObjectNodeA(), GameObject::kRainbowName), 1);
  // Every stage's objects are at hand.
  for (const char* frame : {"S1_Grass.png", "S2_Log.png", "S3_Roof.png", "S4_Rock.png"}) {
    EXPECT_NE(engine::FrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
  }
}

TEST_F(Challenge, AnOrdinaryLevelHasNoRainbow) {
  ASSERT_TRUE(open(0));
  frames(200);
  EXPECT_EQ(countObjects(layer()->getObjectNodeA(), GameObject::kRainbowName), 0);
}

}  // namespace

namespace {

using ChallengeGap = LevelSceneTest;

TEST_F(ChallengeGap, AnEmptyListDrawnMidRunIsDrawnAgainInsteadOfEndingTheStream) {
  captureLog();
  makeHarness({480, 320}, "challenge_gap");
  // Find a seed whose first draw is a list with records and whose second is the empty one.
  for (uint32_t seed = 0; seed < 1000; ++seed) {
    const std::vector<uint32_t> r = randomsForSeed(seed, 2);
    if (r[0] % 3 == 1 || r[1] % 3 != 1) continue;
    ASSERT_TRUE(open(3, true, seed));
    ASSERT_TRUE(stepUntil([&] { return logLinesWith("has no records; drawing another") > 0; }));
    frames(2);
    EXPECT_GT(layer()->getLevelScript().size(), 0u);
    ASSERT_TRUE(stepUntil([&] { return GameLayer::getChallengeCursor().next >= 1; }));
    return;
  }
  FAIL() << "no seed draws a full list and then the empty one";
}

}  // namespace
