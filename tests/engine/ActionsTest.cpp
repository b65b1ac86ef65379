// Actions driven the way the action manager drives them: start on a node, step with frame
// times, stop when done.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Starts `action` on `node` and feeds it the frame times, stopping it when it is done, as the
// action manager would. Returns after the last frame (or when the action finished).
void run(Ptr<Action> action, Node* node, std::initializer_list<float> frames) {
  action->startWithTarget(node);
  for (float dt : frames) {
    action->step(dt);
    // The done check follows each step, so stop() is called once and any frames left over are not
    // fed. An action that is still running after the last frame is not stopped and keeps its
    // target, so a test can go on stepping it by hand.
    if (action->isDone()) {
      action->stop();
      return;
    }
  }
}

TEST(MoveTo, SetsTheAbsolutePositionOnEveryUpdate) {
  auto node = Node::create();
  node->setPosition(0, 0);
  auto move = MoveTo::create(1.0f, Vec2(100, 40));
  move->startWithTarget(node);

  move->step(0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(25, 10));
  // Something else moves the node between updates: the next update puts it back on its track.
  node->setPosition(999, -5);
  move->step(0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(50, 20));
  // The three steps add up to 1.25 s for a 1 s move, so the fraction has to be held at 1.
  // Otherwise the node would end at (125, 50).
  move->step(0.75f);
  EXPECT_EQ(node->getPosition(), Vec2(100, 40));
  EXPECT_TRUE(move->isDone());
}

TEST(MoveTo, InfiniteDurationStaysAtTheStart) {
  auto node = Node::create();
  node->setPosition(7, 8);
  const float speed = 0.0f;
  // 300 / 0 is infinity in float arithmetic. The 2 s stepped below are then a fraction of 0 of the
  // whole, so the node must neither move nor turn into NaN.
  auto move = MoveTo::create(300.0f / speed, Vec2(300, 8));
  move->startWithTarget(node);
  for (int i = 0; i < 120; ++i) move->step(1 / 60.0f);
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  EXPECT_FALSE(move->isDone());
}

TEST(MoveBy, AddsTheDeltaToTheStartPosition) {
  auto node = Node::create();
  node->setPosition(10, 10);
  auto move = MoveBy::create(1.0f, Vec2(20, -10));
  // Half of the 1 s move gives (10, 10) + (10, -5) = (20, 5). It is not done yet, so run() leaves
  // it started for the step below.
  run(move, node, {0.5f});
  EXPECT_EQ(node->getPosition(), Vec2(20, 5));
  // This displacement must not survive. The next update computes from the start position again,
  // (10, 10) + (20, -10) = (30, 0), where adding only the second half to the current position
  // would give (10, -5).
  node->setPosition(0, 0);
  move->step(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST(ScaleTo, ChangesBothAxesFromTheStartScale) {
  auto node = Node::create();
  node->setScale(1, 2);
  // Halfway, x goes from 1 towards 3 and stands at 2, and y goes from 2 towards 0 and stands at 1.
  run(ScaleTo::create(1.0f, 3, 0), node, {0.5f});
  EXPECT_FLOAT_EQ(node->getScaleX(), 2);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1);
  // A single scale value applies to both axes. The one frame is twice as long as the action, so
  // both land on 0.5 without overshooting.
  run(ScaleTo::create(0.5f, 0.5f), node, {1.0f});
  EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

// Two 0.5 s moves (right, then up) cut into different frame patterns: the time a part does not
// use in its last frame goes to the next part.
TEST(Sequence, HandsLeftoverFrameTimeToTheNextPart) {
  struct Case {
    std::vector<float> frames;
    std::vector<Vec2> positions;  // after each frame
    size_t doneAfter;             // index of the frame that finishes the sequence
  };
  // In the second case the first frame reaches x = 75. The next 0.375 s spends 0.125 s finishing
  // the first move and passes 0.25 s on, which puts y at 50. The last frame needs only 0.25 s, and
  // the rest is dropped. The 1 s and 5 s cases run both parts within a single frame.
  const Case cases[] = {
      {{0.25f, 0.5f, 0.25f}, {{50, 0}, {100, 50}, {100, 100}}, 2},
      {{0.375f, 0.375f, 0.375f}, {{75, 0}, {100, 50}, {100, 100}}, 2},
      {{0.75f, 0.25f}, {{100, 50}, {100, 100}}, 1},
      {{1.0f}, {{100, 100}}, 0},
      {{5.0f}, {{100, 100}}, 0},
  };
  for (const Case& c : cases) {
    auto node = Node::create();
    auto seq =
        Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))});
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
    seq->startWithTarget(node);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      seq->step(c.frames[i]);
      // The frame times are binary fractions, so the positions come out exact and can be compared
      // without a tolerance.
      EXPECT_EQ(node->getPosition(), c.positions[i])
          << "case of " << c.frames.size() << " frames, frame " << i;
      EXPECT_EQ(seq->isDone(), i >= c.doneAfter) << "frame " << i;
    }
  }
}

TEST(Sequence, RunsInstantPartsInOrderWhenTheirTimeComes) {
  auto node = Node::create();
  std::vector<int> calls;
  auto seq =
      Sequence::create({CallFunc::create([&] { calls.push_back(1); }), DelayTime::create(0.5f),
                        CallFunc::create([&] { calls.push_back(2); }), Hide::create(),
                        CallFunc::create([&] { calls.push_back(3); })});
  seq->startWithTarget(node);
  seq->step(0.25f);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_TRUE(node->isVisible());
  seq->step(0.25f);  // the delay ends exactly at the end of this frame
  // The delay uses up the whole frame and hands on 0 s, yet the instant parts behind it still run
  // in this same step, in their listed order. Waiting for time to be left over would delay them by
  // one frame.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(node->isVisible());
  EXPECT_TRUE(seq->isDone());
}

TEST(Sequence, PartsStartWhenTheirTurnComes) {
  // The second move starts from wherever the first one left the node.
  auto node = Node::create();
  // MoveBy must read its start position when its turn comes. Had it been read when the sequence
  // started, at (0, 0), the node would end at (0, 10).
  run(Sequence::create({MoveTo::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10))}),
      node, {0.5f, 0.5f});
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST(Sequence, StoppedFromACallbackRunsNoFurtherPart) {
  auto node = Node::create();
  bool laterPartRan = false;
  // Declared before it is created because the callback captures it by reference. The callback runs
  // only in step(), when seq is already set, and it holds no owning pointer back to its sequence.
  Ptr<Sequence> seq;
  seq = Sequence::create(
      {CallFunc::create([&] { seq->stop(); }), CallFunc::create([&] { laterPartRan = true; })});
  seq->startWithTarget(node);
  seq->step(0.1f);
  EXPECT_FALSE(laterPartRan);
}

TEST(Sequence, EndlessPartNeverLetsTheNextOneRun) {
  auto node = Node::create();
  bool called = false;
  auto seq = Sequence::create({MoveBy::create(std::numeric_limits<float>::infinity(), Vec2(5, 5)),
                               CallFunc::create([&] { called = true; })});
  // After 102 s the fraction of an infinite duration is still 0, so the first part neither moves
  // the node nor leaves time for the callback.
  run(seq, node, {1, 1, 100});
  EXPECT_FALSE(called);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST(Spawn, RunsPartsTogetherForTheLongestDuration) {
  auto node = Node::create();
  int calls = 0;
  auto spawn = Spawn::create({MoveBy::create(1.0f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.0f),
                              CallFunc::create([&] { ++calls; })});
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
  spawn->startWithTarget(node);
  spawn->step(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(50, 0));
  EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(spawn->isDone());
  // The scale and the callback ended in the first step. The count must stay at 1 here, as parts
  // that are done are not run again while the longest one finishes.
  spawn->step(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(spawn->isDone());
}

TEST(RepeatForever, RestartsItsInnerActionCarryingTheRemainder) {
  auto node = Node::create();
  int ticks = 0;
  auto repeat = RepeatForever::create(
      Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })}));
  repeat->startWithTarget(node);
  // Frames of 0.375 s: the calls at 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5 s fall unevenly.
  const int expected[] = {1, 3, 4, 6};
  for (int want : expected) {
    // The first frame ends 0.125 s into the second pass, so the next frame reaches two calls. If
    // the remainder were dropped at each restart, the counts would be 1, 2, 3, 4.
    repeat->step(0.375f);
    EXPECT_EQ(ticks, want);
  }
  EXPECT_FALSE(repeat->isDone());
}

TEST(RepeatForever, MoveByKeepsGoingFromWhereEachPassEnded) {
  auto node = Node::create();
  auto repeat = RepeatForever::create(MoveBy::create(1.0f, Vec2(100, 0)));
  repeat->startWithTarget(node);
  for (int i = 1; i <= 3; ++i) {
    // The second step reaches 1.5 s: the first pass ends at x = 100, and the next one starts there
    // and adds 50, giving 150. Restarting from the original position would show 50 instead.
    repeat->step(0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f * float(i));
  }
}

TEST(EaseIn, RaisesTheFractionToTheRate) {
  struct Case {
    float rate, elapsed, x;
  };
  // The x values are 100 × fraction to the power of the rate: 0.5² gives 25 and 0.5³ gives 12.5.
  // In the last case the fraction is held at 1, since 2² would throw the node out to 400.
  const Case cases[] = {
      {2, 0.5f, 25}, {3, 0.5f, 12.5f}, {1, 0.5f, 50}, {2, 1.0f, 100}, {2, 2.0f, 100}};
  for (const Case& c : cases) {
    auto node = Node::create();
    auto ease = EaseIn::create(MoveTo::create(1.0f, Vec2(100, 0)), c.rate);
    EXPECT_FLOAT_EQ(ease->getDuration(), 1.0f);
    run(ease, node, {c.elapsed});
    EXPECT_FLOAT_EQ(node->getPositionX(), c.x) << "rate " << c.rate << " at " << c.elapsed;
  }
}

TEST(EaseIn, DrivesASequenceByItsEasedTime) {
  auto node = Node::create();
  auto ease = EaseIn::create(
      Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))}),
      2);
  ease->startWithTarget(node);
  ease->step(0.5f);  // eased to 0.25 s: halfway through the first move
  EXPECT_EQ(node->getPosition(), Vec2(50, 0));
  ease->step(0.25f);  // 0.75² = 0.5625 s
  // Of the 0.5625 s, the first move takes 0.5 s and must land exactly on x = 100 although this
  // step jumps over its end. The remaining 0.0625 s is an eighth of the second move, so y is 12.5.
  EXPECT_FLOAT_EQ(node->getPositionX(), 100);
  EXPECT_NEAR(node->getPositionY(), 12.5f, 1e-3f);
  ease->step(0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST(Blink, TogglesVisibilityAndRestoresItWhenStopped) {
  struct Sample {
    float at;
    bool visible;
  };
  // Two blinks over one second: hidden, shown, hidden, shown.
  const Sample samples[] = {{0.1f, false}, {0.3f, true}, {0.6f, false}, {0.9f, true}};
  // The blink pattern is the same from either start. The last sample is visible, so the pass that
  // starts hidden is the one where stop() has to change the node.
  for (bool startVisible : {true, false}) {
    auto node = Node::create();
    node->setVisible(startVisible);
    auto blink = Blink::create(1.0f, 2);
    blink->startWithTarget(node);
    float elapsed = 0;
    for (const Sample& s : samples) {
      blink->step(s.at - elapsed);
      elapsed = s.at;
      EXPECT_EQ(node->isVisible(), s.visible) << "at " << s.at;
    }
    blink->stop();
    EXPECT_EQ(node->isVisible(), startVisible);
  }
}

TEST(ShowHide, SetVisibilityAtOnce) {
  auto node = Node::create();
  auto hide = Hide::create();
  // A frame of zero length is enough to run an instant action and finish it.
  run(hide, node, {0});
  EXPECT_TRUE(hide->isDone());
  EXPECT_FALSE(node->isVisible());
  run(Show::create(), node, {0});
  EXPECT_TRUE(node->isVisible());
}

TEST(CallFuncN, PassesItsNode) {
  auto node = Node::create();
  Node* seen = nullptr;
  run(CallFuncN::create([&](Node* n) { seen = n; }), node, {0.016f});
  EXPECT_EQ(seen, node.get());
}

}  // namespace
}  // namespace engine
