// The player inside the real level scene: each level end, the pick-ups' scores, a hit and a fall
// out of the world, played by the level runner on the small levels of tests/fixtures/gameplay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameReset.h"
#include "app/LevelRunner.h"
#include "engine/resources/Files.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"

namespace {

// A harness whose resource root is the fixture folder (its levels win), with the game's assets
// behind it for everything else.
engine::HarnessOptions fixtureLevels() {
  engine::HarnessOptions options;
  options.resourceRoot = std::string(ZB_FIXTURES_DIR) + "/gameplay";
  return options;
}

struct RunCase {
  int level;
  bool won;
  int result, suns, hearts, hits;
  int bonus;  // score beyond the 10 a frame
};

class PlayerInLevel : public ::testing::TestWithParam<RunCase> {};

}  // namespace

TEST_P(PlayerInLevel, EndsAndScores) {
  const RunCase& c = GetParam();
  engine::Harness harness(fixtureLevels());
  engine::Files::getInstance()->addSearchPath(ZB_ASSETS_DIR);
  engine::Files::getInstance()->addSearchPath(ZB_STAGED_DIR);
  GameReset::resetAll();

  LevelRunOptions options;
  options.level = c.level;
  options.maxSeconds = 20;
  LevelRun run(harness, options);
  ASSERT_TRUE(run.prepare());
  while (run.step()) {
  }
  const LevelRunResult result = run.result();
  EXPECT_EQ(result.won, c.won) << result.toJson();
  EXPECT_EQ(result.result, c.result) << result.toJson();
  EXPECT_EQ(result.suns, c.suns) << result.toJson();
  EXPECT_EQ(result.hearts, c.hearts) << result.toJson();
  EXPECT_EQ(result.hits, c.hits) << result.toJson();
  const int ticks = int(std::lround(result.elapsed * 60));
  EXPECT_EQ(result.score, 10 * ticks + c.bonus) << "10 a frame of level time, plus the pick-ups";
  GameReset::resetAll();
}

INSTANTIATE_TEST_SUITE_P(
    FixtureLevels, PlayerInLevel,
    ::testing::Values(RunCase{0, true, 0, 0, 0, 0, 0},     // "Goal": result 0
                      RunCase{1, true, 1, 0, 0, 0, 0},     // "GoalTrue": result 1
                      RunCase{2, true, 2, 0, 0, 0, 0},     // "GoalHappy": result 2
                      RunCase{3, true, 0, 1, 1, 0, 6000},  // a sun and a heart on the way
                      RunCase{4, true, 0, 0, 0, 1, 0},     // one hazard, one hit point
                      RunCase{5, false, LevelRunResult::kLost, 0, 0, 0, 0}));  // no ground
