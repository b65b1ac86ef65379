// Frame animation: frames at a fixed delay, the last one kept.
#include <gtest/gtest.h>

#include <vector>

#include "DirectorFixture.h"
#include "engine/actions/Animate.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Provides four distinct frames played at 0.1 s each, 0.4 s in all. The frames have no texture, as
// the tests only ask which frame object a sprite holds.
class AnimateTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    for (int i = 0; i < 4; ++i)
      frames.push_back(SpriteFrame::create(nullptr, Rect(10.0f * float(i), 0, 10, 10)));
    animation = Animation::create(frames, 0.1f);
  }
  // Which of the frames the sprite shows (-1: none of them).
  int shown(const Sprite* sprite) const {
    // Compares pointers, not rectangles, so the animation has to hand the sprite the very frame
    // objects it was created with.
    for (size_t i = 0; i < frames.size(); ++i)
      if (sprite->getSpriteFrame() == frames[i].get()) return int(i);
    return -1;
  }
  std::vector<Ptr<SpriteFrame>> frames;
  Ptr<Animation> animation;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndKeepsTheLast) {
  Scene* scene = runScene();
  auto sprite = Sprite::create();
  scene->addChild(sprite);
  auto animate = Animate::create(animation);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
  sprite->runAction(animate);
  // Frames of 0.05 s: frame k from k × 0.1 s on.
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 3};
  for (int want : expected) {
    step(0.05f);
    EXPECT_EQ(shown(sprite), want);
  }
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, ALongFrameJumpsStraightToTheRightPicture) {
  auto sprite = Sprite::create();
  auto animate = Animate::create(animation);
  animate->startWithTarget(sprite);
  // 0.25 s at 0.1 s per frame falls in frame 2, and frames 0 and 1 are passed over within the one
  // step.
  animate->step(0.25f);
  EXPECT_EQ(shown(sprite), 2);
  animate->step(1.0f);
  EXPECT_EQ(shown(sprite), 3);
  EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItDoesNothing) {
  auto node = Node::create();
  auto animate = Animate::create(animation);
  animate->startWithTarget(node);
  // The animation keeps its time even without a sprite to show it on: 0.2 s of 0.4 s is not yet
  // done.
  animate->step(0.2f);
  EXPECT_FALSE(animate->isDone());
  // An animation without frames has no picture to set. It must finish and leave the sprite's frame
  // alone.
  auto empty = Animate::create(Animation::create({}, 0.1f));
  auto sprite = Sprite::create();
  empty->startWithTarget(sprite);
  empty->step(0.1f);
  EXPECT_TRUE(empty->isDone());
  EXPECT_EQ(shown(sprite), -1);
}

}  // namespace
