// Schedules: timing (interval, repeat, delay), order, pause, and changes from inside callbacks,
// including a node removing itself from its own schedule or action.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class ScheduleTest : public enginetest::DirectorTest {
 protected:
  Scheduler scheduler;  // a private one for timing cases: no nodes involved
  int owner = 0;        // any address serves as a target
  Log log;
};

TEST_F(ScheduleTest, TimingOfIntervalRepeatAndDelay) {
  struct Case {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> framesCalled;  // 1-based frames of 0.1 s, over 12 frames
  };
  // The repeat value counts the calls after the first, so 2 gives three calls: at 0.3, 0.6 and 0.9
  // s, which are frames 3, 6 and 9. A delay takes the place of the first interval instead of
  // adding to it: delay 0.2 with interval 0.4 fires in frame 2, then in frame 6.
  const Case cases[] = {
      {"every frame", 0, Scheduler::kRepeatForever, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"every 0.3 s", 0.3f, Scheduler::kRepeatForever, 0, {3, 6, 9, 12}},
      {"every 0.3 s, two repeats", 0.3f, 2, 0, {3, 6, 9}},
      {"once after 0.5 s", 0, 0, 0.5f, {5}},
      {"after 0.2 s then every 0.4 s, once more", 0.4f, 1, 0.2f, {2, 6}},
      {"every frame after 0.3 s, three calls", 0, 2, 0.3f, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> called;
    // Declared outside the loop because the callback captures it by reference and records
    // whichever frame is being updated.
    int frame = 0;
    scheduler.schedule(
        &owner, "t", [&](float) { called.push_back(frame); }, c.interval, c.repeat, c.delay, false);
    for (frame = 1; frame <= 12; ++frame) scheduler.update(0.1f);
    EXPECT_EQ(called, c.framesCalled);
    // The callback refers to `called` and `frame`, which end with this pass, so it must go before
    // the next case updates the scheduler.
    scheduler.unscheduleAll();
  }
}

TEST_F(ScheduleTest, CallbackGetsTheTimeSinceItsPreviousCall) {
  std::vector<float> got;
  scheduler.schedule(
      &owner, "t", [&](float dt) { got.push_back(dt); }, 0.25f, Scheduler::kRepeatForever, 0,
      false);
  // Six updates make 0.6 s, enough for the calls due at 0.25 s and 0.5 s but not for the one at
  // 0.75 s.
  for (int i = 0; i < 6; ++i) scheduler.update(0.1f);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], 0.3f, 1e-5);  // first due at 0.25 s, reached in the third frame
  EXPECT_NEAR(got[1], 0.2f, 1e-5);  // the remainder counts: second due at 0.5 s, fifth frame
}

TEST_F(ScheduleTest, ThirtyFramesOfASixtiethMakeHalfASecond) {
  int calls = 0;
  scheduler.schedule(
      &owner, "once", [&](float) { ++calls; }, 0, 0, 0.5f, false);
  // 1/60 has no exact float value, so thirty of them need not add up to exactly 0.5. The call must
  // still come in frame 30, neither in frame 29 (about 0.483 s) nor one frame late.
  for (int i = 0; i < 29; ++i) scheduler.update(1.0f / 60);
  EXPECT_EQ(calls, 0);
  scheduler.update(1.0f / 60);
  EXPECT_EQ(calls, 1);
  // With a repeat of 0 the entry is finished after its only call and must remove itself.
  EXPECT_FALSE(scheduler.isScheduled(&owner, "once"));
}

TEST_F(ScheduleTest, CallbacksRunInTheOrderScheduledAcrossTargets) {
  // Only the addresses matter. b is scheduled first and a's entry falls between b's two, so the
  // expected order would fail if callbacks were grouped by target.
  int a = 0, b = 0;
  scheduler.schedule(
      &b, "1", [&](float) { log.push_back("b1"); }, 0, Scheduler::kRepeatForever, 0, false);
  scheduler.schedule(
      &a, "1", [&](float) { log.push_back("a1"); }, 0, Scheduler::kRepeatForever, 0, false);
  scheduler.schedule(
      &b, "2", [&](float) { log.push_back("b2"); }, 0, Scheduler::kRepeatForever, 0, false);
  // Scheduling an existing key again keeps its place.
  scheduler.schedule(
      &b, "1", [&](float) { log.push_back("b1'"); }, 0, Scheduler::kRepeatForever, 0, false);
  scheduler.update(0.1f);
  EXPECT_EQ(log, (Log{"b1'", "a1", "b2"}));
}

TEST_F(ScheduleTest, ChangesFromInsideACallback) {
  int t = 0;
  scheduler.schedule(
      &t, "first",
      [&](float) {
        log.push_back("first");
        scheduler.unschedule(&t, "second");
        // This inner callback reaches `log` through its own copy of the `this` pointer, so it
        // stays valid after the outer callback has been unscheduled and destroyed.
        scheduler.schedule(
            &t, "added", [&](float) { log.push_back("added"); }, 0, Scheduler::kRepeatForever, 0,
            false);
        scheduler.unschedule(&t, "first");  // itself, while it runs
      },
      0, Scheduler::kRepeatForever, 0, false);
  scheduler.schedule(
      &t, "second", [&](float) { log.push_back("second"); }, 0, Scheduler::kRepeatForever, 0,
      false);
  scheduler.update(0.1f);
  EXPECT_EQ(log, Log{"first"});  // second removed, added waits for the next update
  scheduler.update(0.1f);
  EXPECT_EQ(log, (Log{"first", "added"}));
  // "first" and "second" were both removed, which leaves only "added".
  EXPECT_EQ(scheduler.entryCount(), 1u);
}

TEST_F(ScheduleTest, ACallbackReplacingItselfKeepsRunningSafely) {
  int t = 0;
  std::function<void(float)> second = [&](float) { log.push_back("second"); };
  scheduler.schedule(
      &t, "k",
      [&](float) {
        log.push_back("first");
        // Same target and key as the callback now running, so this replaces its own entry. The
        // running function must outlive the call, because the next line still reads its captures.
        scheduler.schedule(&t, "k", second, 0, Scheduler::kRepeatForever, 0, false);
        log.push_back("first still here");
      },
      0, Scheduler::kRepeatForever, 0, false);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  // The replacement does not run in the update that made it: the first update logs the two "first"
  // lines, the second one logs "second".
  EXPECT_EQ(log, (Log{"first", "first still here", "second"}));
}

TEST_F(ScheduleTest, PausedTargetsKeepTheirTiming) {
  int a = 0, b = 0;
  int callsA = 0, callsB = 0;
  scheduler.schedule(
      &a, "t", [&](float) { ++callsA; }, 0.2f, Scheduler::kRepeatForever, 0, false);
  scheduler.schedule(
      &b, "t", [&](float) { ++callsB; }, 0, Scheduler::kRepeatForever, 0, false);
  scheduler.update(0.1f);
  scheduler.pauseTarget(&a);
  // If paused time counted, these five updates would bring a's entry to 0.6 s and fire it. It must
  // stay at the 0.1 s gathered before the pause, while b goes from 1 call to 6.
  for (int i = 0; i < 5; ++i) scheduler.update(0.1f);
  EXPECT_EQ(callsA, 0);
  EXPECT_EQ(callsB, 6);
  scheduler.schedule(
      &a, "new", [&](float) { ++callsA; }, 0, Scheduler::kRepeatForever, 0, false);
  scheduler.update(0.1f);
  EXPECT_EQ(callsA, 0);  // scheduled for a paused target: waits too
  scheduler.resumeTarget(&a);
  scheduler.update(0.1f);
  EXPECT_EQ(callsA, 2);  // "t" reached 0.2 s, "new" runs
}

TEST_F(ScheduleTest, ANodeRemovingItselfFromItsOwnScheduleIsSafe) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  // Watches the node without owning it, so the test can tell when the node is destroyed.
  WeakPtr<Node> weak(node.get());
  int calls = 0;
  node->schedule(
      [&, raw = node.get()](float) {
        ++calls;
        raw->removeFromParent();
        EXPECT_EQ(raw->getParent(), nullptr);  // still alive while its callback runs
      },
      "tick");
  // A second entry for the same node, so that the final count of 0 shows removal clears every
  // entry of the node and not just the one that was running.
  node->scheduleUpdate();
  node.reset();  // only the scene owns it
  step(0.1f);
  EXPECT_FALSE(weak);
  EXPECT_EQ(calls, 1);
  step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(director()->getScheduler()->entryCount(), 0u);
}

TEST_F(ScheduleTest, ANodeRemovedByItsOwnActionIsSafeAndItsOtherActionsStop) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  WeakPtr<Node> weak(node.get());
  auto other = make<enginetest::RecordingAction>(10.0f);
  // The delay equals one step, so the sequence reaches its call, and the node is removed, within
  // the first step.
  node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([raw = node.get()] {
                                      raw->removeFromParent();
                                    })}));
  node->runAction(other);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  node.reset();
  step(0.1f);
  EXPECT_FALSE(weak);
  EXPECT_TRUE(other->fractions.empty());  // added after the sequence: never stepped
  EXPECT_EQ(ticks, 0);                    // the node was gone before schedules ran
  step(0.1f);
  // The one reference left is the local `other`.
  EXPECT_EQ(other->referenceCount(), 1);  // the action manager let go of it
}

TEST_F(ScheduleTest, ActionsAddedOrRemovedFromInsideAnActionTakeEffectSafely) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  auto victim = make<enginetest::RecordingAction>(10.0f);
  auto added = make<enginetest::RecordingAction>(10.0f);
  // Runs in the first step, ahead of `victim`, which was added after it. So `victim` is stopped
  // before its first turn, and `added` joins while the node's actions are being stepped.
  node->runAction(CallFunc::create([&] {
    node->stopAction(victim);
    node->runAction(added);
  }));
  node->runAction(victim);
  step(0.1f);
  EXPECT_TRUE(victim->fractions.empty());
  EXPECT_TRUE(added->fractions.empty());  // starts with the next frame
  // The call has finished and `victim` was stopped, so only `added` remains.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  step(0.1f);
  EXPECT_EQ(added->fractions.size(), 1u);
}

TEST_F(ScheduleTest, ActionsByTag) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  auto a = make<enginetest::RecordingAction>(10.0f);
  auto b = make<enginetest::RecordingAction>(10.0f);
  a->setTag(3);
  b->setTag(3);
  node->runAction(a);
  node->runAction(b);
  // Both actions carry tag 3. The lookup finds the one added first, and stopping by tag stops just
  // that one, which leaves b to be found next.
  EXPECT_EQ(node->getActionByTag(3), a.get());
  node->stopActionByTag(3);
  EXPECT_EQ(node->getActionByTag(3), b.get());
  EXPECT_EQ(node->getActionByTag(4), nullptr);
  node->runAction(b);  // already running: ignored
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ScheduleTest, FinishedActionsAreStoppedAndDropped) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  // 0.15 s is not a whole number of 0.1 s steps: the first step reaches 0.1 / 0.15, and the second
  // would reach 0.2 / 0.15 but is held at 1.
  auto action = make<enginetest::RecordingAction>(0.15f);
  node->runAction(action);
  step(0.1f);
  EXPECT_EQ(action->getTarget(), node.get());
  step(0.1f);
  EXPECT_EQ(action->fractions, (std::vector<float>{0.1f / 0.15f, 1.0f}));
  EXPECT_EQ(action->getTarget(), nullptr);  // stop() ran
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ScheduleTest, RemovedActionsAreStoppedOnceButADestroyedNodeIsNotTouched) {
  Scene* scene = runScene();
  using Stop = std::function<void(Node*, Action*)>;
  const std::pair<const char*, Stop> ways[] = {
      {"by pointer", [](Node* n, Action* a) { n->stopAction(a); }},
      {"by tag", [](Node* n, Action*) { n->stopActionByTag(5); }},
      {"all", [](Node* n, Action*) { n->stopAllActions(); }},
      {"removed with clean-up", [](Node* n, Action*) { n->removeFromParent(); }},
  };
  for (const auto& [what, stopIt] : ways) {
    SCOPED_TRACE(what);
    auto node = Node::create();
    scene->addChild(node);
    auto action = make<enginetest::RecordingAction>(10.0f);
    action->setTag(5);
    node->runAction(action);
    step(0.1f);
    stopIt(node, action);
    EXPECT_EQ(action->stops, 1);
    // Only the local pointer is left, so whoever ran the action has released it.
    EXPECT_EQ(action->referenceCount(), 1);
    // Stopping again must find nothing to stop, or stop() would run twice for one action.
    node->stopAllActions();
    EXPECT_EQ(action->stops, 1);
    // Takes the node out before the next way is tried. After "removed with clean-up" the node has
    // no parent any more, so this also covers a second removal.
    node->removeFromParent();
  }

  auto action = make<enginetest::RecordingAction>(10.0f);
  {
    // This node never joins a scene, so the end of the block destroys it with the action still
    // running and no removeFromParent() before it.
    auto node = Node::create();
    node->runAction(action);
  }
  EXPECT_EQ(action->stops, 0);  // dropped without stop(): its node was half destroyed
  EXPECT_EQ(action->referenceCount(), 1);
}

}  // namespace
