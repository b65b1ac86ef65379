// Composite actions run by the action manager: tags, stopping by tag or all, and call backs that
// stop actions or remove their node in the middle of a sequence.
#include <gtest/gtest.h>

#include <vector>

#include "DirectorFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

class ActionStopTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    scene = runScene();
    node = Node::create();
    scene->addChild(node);
  }
  Scene* scene = nullptr;
  Ptr<Node> node;
};

TEST_F(ActionStopTest, StopByTagLeavesTheOtherActionsRunning) {
  auto move = MoveBy::create(1.0f, Vec2(100, 0));
  move->setTag(1);
  auto blink = Blink::create(1.0f, 5);
  blink->setTag(2);
  auto forever = RepeatForever::create(ScaleTo::create(0.5f, 2.0f));
  forever->setTag(3);
  node->runAction(move);
  node->runAction(blink);
  node->runAction(forever);
  step(0.25f);
  EXPECT_EQ(node->getActionByTag(2), blink.get());

  node->stopActionByTag(2);
  node->stopActionByTag(3);
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(node->getActionByTag(3), nullptr);

  node->stopAllActions();
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionStopTest, ASequenceEndsWithItsLastCallbackAndIsDropped) {
  std::vector<int> calls;
  node->runAction(Sequence::create(
      {DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back(1); }),
       MoveTo::create(0.5f, Vec2(10, 10)),
       CallFuncN::create([&](Node* n) { calls.push_back(n == node.get() ? 2 : -1); })}));
  for (int i = 0; i < 3; ++i) step(0.25f);
  EXPECT_EQ(calls, std::vector<int>{1});
  step(0.25f);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionStopTest, ACallbackMayRemoveAndDestroyItsNode) {
  WeakPtr<Node> watch(node.get());
  node->runAction(Sequence::create({DelayTime::create(0.1f),
                                    CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                    MoveBy::create(1.0f, Vec2(5, 5))}));
  node = nullptr;  // the scene is the last owner
  step(0.2f);
  step(0.2f);
  EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(ActionStopTest, ACallbackMayStartNewActionsOnItsNode) {
  node->runAction(Sequence::create({CallFunc::create([&] {
    node->stopAllActions();
    node->runAction(MoveTo::create(0.5f, Vec2(0, 40)));
  })}));
  step(0.1f);
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 20);
}

// Stopping an action (by tag, all, or with its node) reaches the action's stop(), so a blink
// gives the visibility back and a sequence stopped from its own call back runs no further part.
TEST_F(ActionStopTest, AStoppedBlinkGivesTheVisibilityBack) {
  auto blink = Blink::create(1.0f, 5);
  blink->setTag(2);
  node->runAction(blink);
  step(0.05f);
  ASSERT_FALSE(node->isVisible());
  node->stopActionByTag(2);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionStopTest, ACallbackThatStopsAllActionsEndsItsOwnSequence) {
  bool later = false;
  node->runAction(Sequence::create({CallFunc::create([&] { node->stopAllActions(); }),
                                    CallFunc::create([&] { later = true; })}));
  step(0.1f);
  EXPECT_FALSE(later);
}

TEST_F(ActionStopTest, ARemovedNodeRunsNoFurtherPart) {
  bool later = false;
  node->runAction(Sequence::create({CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                    CallFunc::create([&] { later = true; })}));
  node = nullptr;
  step(0.1f);
  EXPECT_FALSE(later);
}

// A game action whose stop() stops a companion action of the same node (a shake taking its
// sound loop with it): the removal under way must still reach every action exactly once.
class StopsCompanion : public enginetest::RecordingAction {
 public:
  StopsCompanion() : RecordingAction(1.0f) {}
  void stop() override {
    if (Node* target = getTarget()) target->stopActionByTag(2);
    RecordingAction::stop();
  }
};

TEST_F(ActionStopTest, AStopThatStopsAnotherActionLeavesTheRemovalWhole) {
  auto leader = make<StopsCompanion>();
  auto companion = make<enginetest::RecordingAction>(1.0f);
  companion->setTag(2);
  auto third = make<enginetest::RecordingAction>(1.0f);
  node->runAction(leader);
  node->runAction(companion);
  node->runAction(third);
  step(0.1f);

  node->stopAllActions();
  EXPECT_EQ(leader->stops, 1);
  EXPECT_EQ(companion->stops, 1);
  EXPECT_EQ(third->stops, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  step(0.1f);
  EXPECT_EQ(third->fractions.size(), 1u);
}

TEST_F(ActionStopTest, PausingTheNodeHoldsARepeatingSequence) {
  int ticks = 0;
  node->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })})));
  step(0.25f, 2);
  EXPECT_EQ(ticks, 2);
  node->pause();
  step(0.25f, 4);
  EXPECT_EQ(ticks, 2);
  node->resume();
  step(0.25f);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
