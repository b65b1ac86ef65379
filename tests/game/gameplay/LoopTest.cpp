// The level loop frame by frame: records created when their time comes, the score, freezing, and
// the revive replay up to the continue point.
#include "LevelSceneFixture.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Sprite.h"

namespace {

using Loop = LevelSceneTest;

// Where each record of the timing fixture ends up once created.
int createdSoFar(GameLayer* layer) {
  return LevelSceneTest::countObjects(layer->getObjectNodeA(), "Grass") +
         LevelSceneTest::countObjects(layer->getObjectNodeB(), "Flower") +
         LevelSceneTest::countObjects(layer->getObjectNodeB(), "Sign") +
         LevelSceneTest::countObjects(layer->getObjectNodeB(), "Fern");
}

TEST_F(Loop, RecordsAreCreatedInTheFirstFrameTheirTimeHasCome) {
  ASSERT_TRUE(openFixture("timing"));
  EXPECT_FLOAT_EQ(layer()->getLevelLength(), 2.0f);  // the last record's time, not the largest
  // Each frame: the level time at its start, and how many records exist after it.
  struct Frame {
    float startedAt;
    int created;
  };
  std::vector<Frame> trace;
  while (trace.size() < 400) {
    const float startedAt = layer()->getElapsed();
    frames(1);
    trace.push_back({startedAt, layer()->getNextRecord()});
  }
  // The frame in which the count first reaches `count`: it starts at or after `time` and the
  // frame before it started before `time`.
  struct Step {
    int from, to;
    float time;
  };
  // Two at 0 in one frame; two at 0.5 in one frame; the record at 3.0 holds back the one at
  // 2.0 listed after it, and both come together.
  for (const Step step : {Step{0, 2, 0.0f}, Step{2, 4, 0.5f}, Step{4, 6, 3.0f}}) {
    SCOPED_TRACE(step.time);
    size_t i = 0;
    while (i < trace.size() && trace[i].created < step.to) ++i;
    ASSERT_LT(i, trace.size());
    ASSERT_GT(i, 0u);
    EXPECT_EQ(trace[i - 1].created, step.from);
    EXPECT_GE(trace[i].startedAt, step.time);
    if (step.time > 0) {
      EXPECT_LT(trace[i - 1].startedAt, step.time);
    }
  }
  EXPECT_EQ(createdSoFar(layer()), 6);
}

TEST_F(Loop, EqualTimesAreCreatedInKeyOrder) {
  ASSERT_TRUE(openFixture("timing"));
  ASSERT_TRUE(stepUntil([&] { return layer()->getNextRecord() >= 4; }));
  // The two records due at 0.5 (keys 2 and 3: Sign then Fern) were added to node B in key order.
  std::vector<std::string> order;
  for (const auto& child : layer()->getObjectNodeB()->getChildren()) {
    if (auto* object = dynamic_cast<GameObject*>(child.get())) {
      if (object->getType() == OBJECT_SCENERY) order.push_back(object->getObjectName());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Flower", "Sign", "Fern"}));
}

TEST_F(Loop, RecordsThatCannotBeMadeAreSkippedWithALogLine) {
  captureLog();
  ASSERT_TRUE(openFixture("broken"));
  frames(78 + 40);
  EXPECT_EQ(layer()->getNextRecord(), 4);
  EXPECT_EQ(logLinesWith("lacks \"name\""), 1);
  EXPECT_EQ(logLinesWith("record 3 is missing"), 1);
  EXPECT_EQ(countObjects(layer()->getObjectNodeA(), "Grass"), 1);
  EXPECT_EQ(countObjects(layer()->getObjectNodeB(), "Flower"), 0);
}

// Values the level checker refuses: a time or a speed that is no number skips its record, and a
// "Dark" that is not a list leaves the level lit; one warning each.
TEST_F(Loop, RecordsWithTextsForNumbersAreSkippedWithALogLine) {
  captureLog();
  ASSERT_TRUE(openFixture("not_numbers"));
  frames(78 + 40);
  EXPECT_EQ(layer()->getNextRecord(), 4);
  EXPECT_EQ(countObjects(layer()->getObjectNodeA(), "Grass"), 2) << "records 0 and 3";
  EXPECT_EQ(logLinesWith("time 'soon', not a number"), 1);
  EXPECT_EQ(logLinesWith("speed 'fast', not a number"), 1);
  EXPECT_EQ(logLinesWith("\"Dark\" is not a list"), 1);
  EXPECT_EQ(logLinesWith("warning [GameLayer]"), 3);
  EXPECT_FALSE(GameLayer::isDarknessSet());
}

TEST_F(Loop, ScoreCountsTenPerFrameAndAStoppedLayerHoldsStill) {
  ASSERT_TRUE(openFixture("floor"));
  untilPlayable();
  const int score = GameLayer::getScore();
  frames(30);
  EXPECT_EQ(GameLayer::getScore(), score + 300);

  layer()->pauseNode(layer()->getCommonNode());
  EXPECT_TRUE(layer()->isStopped());
  const float elapsed = layer()->getElapsed();
  const int frozenScore = GameLayer::getScore();
  const engine::Vec2 playerAt = player()->getPosition();
  frames(60);
  EXPECT_FLOAT_EQ(layer()->getElapsed(), elapsed);
  EXPECT_EQ(GameLayer::getScore(), frozenScore);
  EXPECT_EQ(player()->getPosition(), playerAt);

  layer()->resumeNode(layer()->getCommonNode());
  frames(1);
  EXPECT_GT(layer()->getElapsed(), elapsed);
}

TEST_F(Loop, ReviveReplaysAtTripleSpeedUpToTheContinuePoint) {
  constexpr float kContinueAt = 6.0f;
  makeHarness({480, 320}, "floor");
  ASSERT_TRUE(open(0));
  UserOptions::setContinueValue(kContinueAt, 3, 12345);  // what the lost run left
  engine::Director* director = engine::Director::getInstance();
  untilPlayable();
  EXPECT_FLOAT_EQ(director->getTimeScale(), GameLayer::kReplayTimeScale);
  EXPECT_EQ(player()->getMode(), Player::MODE_FLYING);

  auto* digit = dynamic_cast<engine::Sprite*>(
      harness_->find({GameLayer::kLayerTag, GameLayer::kCountDownTag}));
  ASSERT_NE(digit, nullptr);
  auto shows = [&](const char* frame) {
    return digit->isFrameDisplayed(engine::FrameCache::getInstance()->getSpriteFrameByName(frame));
  };

  // Fast part: three times the level time per frame, the score still 10 a frame.
  float before = layer()->getElapsed();
  int score = GameLayer::getScore();
  frames(1);
  EXPECT_NEAR(layer()->getElapsed() - before, 3 * kDt, 1e-4);
  EXPECT_EQ(GameLayer::getScore(), score + 10);
  EXPECT_FALSE(digit->isVisible());
  tap();  // the player is frozen on its plane: a touch does not end the flight early here
  EXPECT_EQ(player()->getMode(), Player::MODE_FLYING);

  // The last three seconds: normal speed, the count-down, the plane about to land.
  ASSERT_TRUE(stepUntil([&] { return kContinueAt - layer()->getElapsed() <= 3; }));
  frames(1);
  EXPECT_FLOAT_EQ(director->getTimeScale(), 1.0f);
  EXPECT_TRUE(digit->isVisible());
  EXPECT_TRUE(shows("ingame-num3.png"));
  EXPECT_EQ(player()->getMode(), Player::MODE_FLY_ENDING);
  before = layer()->getElapsed();
  frames(1);
  EXPECT_NEAR(layer()->getElapsed() - before, kDt, 1e-4);
  ASSERT_TRUE(stepUntil([&] { return kContinueAt - layer()->getElapsed() <= 2; }));
  frames(1);
  EXPECT_TRUE(shows("ingame-num2.png"));
  ASSERT_TRUE(stepUntil([&] { return kContinueAt - layer()->getElapsed() <= 1; }));
  frames(1);
  EXPECT_TRUE(shows("ingame-num1.png"));

  // At the continue point the player leaves the plane and play goes on.
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() >= kContinueAt; }));
  frames(1);
  EXPECT_EQ(player()->getMode(), Player::MODE_NORMAL);
  EXPECT_FALSE(digit->isVisible());
  EXPECT_FLOAT_EQ(director->getTimeScale(), 1.0f);
  score = GameLayer::getScore();
  frames(5);
  EXPECT_EQ(GameLayer::getScore(), score + 50);
}

}  // namespace

namespace {

using ReviveWithSlowMotion = LevelSceneTest;

TEST_F(ReviveWithSlowMotion, TheFlightEndsOnlyWhenTheFirstItemsEffectHasRunOut) {
  makeHarness({480, 320}, "floor");
  ASSERT_TRUE(open(0));
  UserOptions::setContinueValue(1.0f, 0, 0);
  // Item 1 taken in the half second before the player is placed: 250 frames of effect.
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() > 0.1f; }));
  layer()->showItemCoolDown(1);
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() >= 1.2f; }));
  EXPECT_TRUE(player()->isFlying());
  ASSERT_TRUE(stepUntil([&] { return layer()->getItemCounter(1) == -1; }, 300));
  frames(1);
  EXPECT_EQ(player()->getMode(), Player::MODE_NORMAL);
}

}  // namespace
