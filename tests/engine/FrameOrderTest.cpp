// One frame: time scale, actions, schedules, scene replacement, drawing — in that order.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/actions/MoveTo.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

using namespace engine;
using enginetest::RecordingAction;

namespace {

// Draws nothing and only notes what each frame hands it, so a test can tell that a frame was
// drawn, and at what view size, without a window.
class CountingRenderer : public Renderer {
 public:
  void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) override {
    (void)clear;
    ++frames;
    lastCommands = queue.commands().size();
    lastSize = viewSize;
  }
  RenderStats lastFrameStats() const override { return {}; }
  int frames = 0;
  size_t lastCommands = 0;
  Size lastSize;
};

class FrameOrderTest : public enginetest::DirectorTest {};

TEST_F(FrameOrderTest, ActionsUpdateBeforeSchedulesInAFrame) {
  Scene* scene = runScene();
  std::vector<std::string> order;
  auto node = Node::create();
  scene->addChild(node);
  // Ten seconds outlasts both short frames, so the action is still running in each and adds its
  // entry to order every time.
  node->runAction(make<RecordingAction>(10.0f, &order));
  // The callback refers to locals of the test body, so no frame may run this schedule once the
  // body has returned.
  node->schedule([&](float) { order.push_back("tick"); }, "tick");

  step(1.0f / 60, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"action", "tick", "action", "tick"}));
}

TEST_F(FrameOrderTest, MoveToResetsWhatTheTickAddedLastFrame) {
  // The game relies on this: a tick's displacement lasts only until the next action update.
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
  std::vector<float> seenByTick;
  node->schedule(
      [&](float) {
        seenByTick.push_back(node->getPositionX());
        node->setPosition(node->getPositionX(), node->getPositionY() + 50);
      },
      "tick");
  // Frame 1: the action puts the node at (25, 0), the tick sees x = 25 and lifts y to 50. Frame 2:
  // the action writes (50, 0), the tick sees 50 and lifts y to 50 again. If the action kept the
  // tick's change, y would end at 100.
  step(0.25f, 2);
  ASSERT_EQ(seenByTick.size(), 2u);
  EXPECT_FLOAT_EQ(seenByTick[0], 25);
  EXPECT_FLOAT_EQ(seenByTick[1], 50);
  EXPECT_FLOAT_EQ(node->getPositionY(), 50);  // reset to the line each frame, then one tick added
}

TEST_F(FrameOrderTest, TimeScaleReachesActionsAndSchedules) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  auto action = make<RecordingAction>(1.0f);
  node->runAction(action);
  std::vector<float> ticks;
  node->schedule([&](float dt) { ticks.push_back(dt); }, "tick");
  int intervalCalls = 0;
  node->schedule([&](float) { ++intervalCalls; }, 0.3f, "every 0.3 s");

  // A step of 0.1 s now counts as 0.3 s: the tick gets dt 0.3, the one-second action stands at
  // 0.3, and the 0.3 s interval is reached within this single frame.
  director()->setTimeScale(3.0f);
  step(0.1f);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_FLOAT_EQ(ticks[0], 0.3f);
  EXPECT_FLOAT_EQ(action->fractions.back(), 0.3f);
  EXPECT_EQ(intervalCalls, 1);

  // The new scale applies from the next frame and leaves time already counted alone: 0.1 s becomes
  // 0.05 s, and the action goes from 0.3 to 0.35.
  director()->setTimeScale(0.5f);
  step(0.1f);
  EXPECT_FLOAT_EQ(ticks.back(), 0.05f);
  EXPECT_FLOAT_EQ(action->fractions.back(), 0.35f);
}

TEST_F(FrameOrderTest, PausedDirectorAdvancesNothingButStillDrawsAndReplaces) {
  Scene* scene = runScene();
  auto renderer = std::make_shared<CountingRenderer>();
  director()->setRenderer(renderer);
  auto node = Node::create();
  scene->addChild(node);
  auto action = make<RecordingAction>(1.0f);
  node->runAction(action);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");

  director()->pause();
  EXPECT_TRUE(director()->isPaused());
  auto next = Scene::create();
  // The swap is asked for while the director is paused and must still happen in the coming frames,
  // though no time passes in them.
  director()->replaceScene(next);
  step(0.1f, 3);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(action->fractions.empty());
  EXPECT_EQ(renderer->frames, 3);
  EXPECT_EQ(director()->getRunningScene(), next.get());

  director()->resume();
  step(0.1f);
  EXPECT_EQ(renderer->frames, 4);
  // Paused frames belong to the total as well: three while paused plus one after resume.
  EXPECT_EQ(director()->getTotalFrames(), 4u);
}

TEST_F(FrameOrderTest, PausingANodeStopsItsActionsAndSchedulesTogether) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  auto action = make<RecordingAction>(1.0f);
  node->runAction(action);
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");

  node->pause();
  step(0.1f, 2);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(action->fractions.empty());
  // What starts on a paused node waits as well.
  auto later = make<RecordingAction>(1.0f);
  node->runAction(later);
  int laterTicks = 0;
  node->schedule([&](float) { ++laterTicks; }, "later");
  step(0.1f);
  EXPECT_TRUE(later->fractions.empty());
  EXPECT_EQ(laterTicks, 0);

  node->resume();
  step(0.1f);
  // One tick and not four: the three frames spent paused are not made up after resume.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(laterTicks, 1);
  ASSERT_EQ(action->fractions.size(), 1u);
  EXPECT_FLOAT_EQ(action->fractions[0], 0.1f);  // paused frames did not count
}

TEST_F(FrameOrderTest, NodesOutsideTheRunningSceneDoNotTickUntilTheyEnter) {
  Scene* scene = runScene();
  // Without a parent, the node is kept alive by this local pointer, both before it enters the
  // scene and after it is removed below.
  auto node = Node::create();
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  auto action = make<RecordingAction>(1.0f);
  node->runAction(action);
  step(0.1f);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(action->fractions.empty());

  scene->addChild(node);
  step(0.1f);
  EXPECT_EQ(ticks, 1);
  // The action starts with the first frame after entering; the frame stepped while the node was
  // outside left no entry.
  EXPECT_EQ(action->fractions.size(), 1u);

  node->removeFromParent(false);  // kept, not cleaned up: paused, still scheduled
  step(0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(node->isScheduled("tick"));
}

TEST_F(FrameOrderTest, VisitsTheRunningSceneIntoTheRenderQueueWithTheWindowSize) {
  director()->setWinSize(Size(800, 600));
  auto renderer = std::make_shared<CountingRenderer>();
  director()->setRenderer(renderer);
  EXPECT_EQ(director()->getRenderer(), renderer.get());
  runScene();
  step();
  EXPECT_EQ(renderer->lastSize, Size(800, 600));
  EXPECT_EQ(director()->getRunningScene()->getContentSize(), Size(800, 600));

  // The local shared pointer keeps the counting renderer alive after the director lets go of it,
  // so its count can still be read. It stays at 1 because the second frame goes to the default
  // renderer.
  director()->setRenderer(nullptr);  // back to the default, which draws nothing but exists
  ASSERT_NE(director()->getRenderer(), nullptr);
  step();
  EXPECT_EQ(renderer->frames, 1);
}

TEST_F(FrameOrderTest, EndStopsTheGameAfterTheCurrentFrame) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  int ticks = 0;
  node->schedule(
      [&](float) {
        ++ticks;
        // Ending from inside a callback must let the current frame finish; the scene is let go by
        // the time step returns, and the test's own pointer keeps node valid for the check below.
        director()->end();
      },
      "tick");
  step();
  EXPECT_TRUE(director()->isEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_FALSE(node->isRunning());
  // Further steps after the end are allowed and do nothing, so the tick count stays at 1.
  step(1.0f / 60, 3);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
