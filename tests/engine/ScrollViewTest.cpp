// Scroll views: offset limits, dragging, gliding, springing back, clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "DirectorFixture.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ScrollView.h"

using namespace engine;

namespace {

class ScrollViewTest : public enginetest::DirectorTest {
 protected:
  // A 100 × 100 view at (50, 50) onto a 100 × 300 container.
  void SetUp() override {
    DirectorTest::SetUp();
    scene = runScene();
    view = ScrollView::create(Size(100, 100));
    view->setContainerSize(Size(100, 300));
    view->setPosition(50, 50);
    scene->addChild(view);
  }

  TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

  // Drags from `from` in `moves` equal steps of `step`, without releasing.
  void dragBy(Vec2 from, Vec2 step, int moves) {
    // Touch 1 stays down when this returns. release() lifts the same touch at the point stored in
    // `last`, so a drag has to come before it.
    touches()->touchBegan(1, from);
    Vec2 at = from;
    for (int i = 0; i < moves; ++i) {
      at += step;
      touches()->touchMoved(1, at);
    }
    last = at;
  }
  void release() { touches()->touchEnded(1, last); }

  Scene* scene = nullptr;
  Ptr<ScrollView> view;
  Vec2 last;
};

TEST_F(ScrollViewTest, OffsetIsKeptWithinTheLimitsAlongTheScrollingAxes) {
  struct Case {
    ScrollView::Direction direction;
    Vec2 asked, kept;
  };
  using D = ScrollView::Direction;
  // The lowest offset is the view size minus the container size: 100 - 300 = -200 for y and 100 -
  // 100 = 0 for x. The highest is 0. An axis that the direction leaves out is not limited, so it
  // keeps the value asked for.
  const Case cases[] = {
      {D::Vertical, {0, -500}, {0, -200}},
      {D::Vertical, {0, 50}, {0, 0}},
      {D::Vertical, {0, -120}, {0, -120}},
      {D::Vertical, {30, -50}, {30, -50}},   // x does not scroll
      {D::Horizontal, {30, -50}, {0, -50}},  // y does not scroll; x: container as wide as the view
      {D::Both, {-10, 10}, {0, 0}},
  };
  for (const Case& c : cases) {
    view->setDirection(c.direction);
    view->setContentOffset(c.asked);
    EXPECT_EQ(view->getContentOffset(), c.kept) << c.asked.x << ", " << c.asked.y;
  }
  EXPECT_EQ(view->minContainerOffset(), Vec2(0, -200));
  EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, LimitsFollowTheContainerScaleAndASmallContainerRestsTopLeft) {
  view->getContainer()->setScale(2);
  // At scale 2 the container measures 200 × 600, so the lowest offsets are 100 - 200 = -100 and
  // 100 - 600 = -500.
  EXPECT_EQ(view->minContainerOffset(), Vec2(-100, -500));
  view->getContainer()->setScale(1);
  view->setContainerSize(Size(40, 60));
  view->setContentOffset(Vec2(-30, -30));
  // A container of 40 × 60 fits inside the view, so the offset asked for is ignored. With y
  // pointing up, resting against the top edge means 100 - 60 = 40.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 40));  // left edge and top edge of the view
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideTheVisibleEnabledView) {
  struct Case {
    const char* what;
    Vec2 at;
    bool claimed;
  };
  // The view covers 50 to 150 on both axes and its edges count as inside. The two misses lie one
  // point outside, at x = 49 and y = 151.
  const Case cases[] = {{"inside", {100, 100}, true},
                        {"corner", {150, 150}, true},
                        {"left of it", {49, 100}, false},
                        {"above it", {100, 151}, false}};
  for (const Case& c : cases) {
    // Calls the handler directly, not through the dispatcher, to see its answer.
    Touch touch(7, c.at);
    EXPECT_EQ(view->onTouchBegan(&touch), c.claimed) << c.what;
    // Ends the touch so that the next case does not start with one still held.
    view->onTouchEnded(&touch);
  }
  Touch inside(7, Vec2(100, 100));
  view->setVisible(false);
  EXPECT_FALSE(view->onTouchBegan(&inside));
  view->setVisible(true);
  view->setTouchEnabled(false);
  EXPECT_FALSE(view->onTouchBegan(&inside));
  // Switching touch off also takes the view off the dispatcher, so it is not even asked.
  EXPECT_FALSE(touches()->isRegistered(view.get()));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAlongItsDirectionOnly) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(0, -200));
  dragBy(Vec2(100, 100), Vec2(3, 10), 5);
  // Five moves of 10 bring y from -200 to -150. The 15 points of sideways movement are dropped.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -150));
  EXPECT_TRUE(view->isDragging());
  release();
  EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, AReleaseGlidesOnThenSlowsToAStop) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(0, -200));
  // Four moves of 5 leave the offset at -180, so there is room for a glide before the limit at 0.
  dragBy(Vec2(100, 60), Vec2(0, 5), 4);
  release();
  const float atRelease = view->getContentOffset().y;
  EXPECT_TRUE(view->isScrolling());
  step(1.0f / 60, 5);
  const float soon = view->getContentOffset().y;
  EXPECT_GT(soon, atRelease);
  // Ten seconds of frames, ample for the glide to end. The checks that follow need it to have
  // moved on and to rest within the limits.
  step(1.0f / 60, 600);
  EXPECT_FALSE(view->isScrolling());
  const float rest = view->getContentOffset().y;
  EXPECT_GT(rest, soon);
  EXPECT_LE(rest, 0);
  EXPECT_GE(rest, -200);
}

TEST_F(ScrollViewTest, PulledPastALimitItSpringsBackWhenBounceable) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(0, -10));
  dragBy(Vec2(100, 60), Vec2(0, 0.5f), 60);  // slow pull: 30 points, 20 past the top limit
  // -10 + 60 × 0.5 = 20: past the limit the container still follows the finger fully. The test
  // never calls setBounceable(), so it relies on bouncing being on by default.
  EXPECT_FLOAT_EQ(view->getContentOffset().y, 20);
  release();
  step(1.0f / 60, 60);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  EXPECT_FALSE(view->isScrolling());

  // A fast flick past the bottom limit also comes back.
  dragBy(Vec2(100, 140), Vec2(0, -30), 10);
  release();
  step(1.0f / 60, 600);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, WithoutBounceItStopsAtTheLimits) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setBounceable(false);
  view->setContentOffset(Vec2(0, -10));
  // The finger travels 30 points, which would put the offset at 20. Without bounce it is held at 0
  // during the drag, and the frames after the release must not carry it further.
  dragBy(Vec2(100, 60), Vec2(0, 5), 6);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  release();
  step(1.0f / 60, 30);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterAShortGlide) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(0, -100), true);
  // The animated call moves nothing by itself; the offset changes only as frames are stepped.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  step(1.0f / 60, 3);
  EXPECT_LT(view->getContentOffset().y, 0);
  EXPECT_GT(view->getContentOffset().y, -100);
  step(1.0f / 60, 30);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, ATouchCatchesAGlidingContainer) {
  view->setDirection(ScrollView::Direction::Vertical);
  view->setContentOffset(Vec2(0, -200));
  dragBy(Vec2(100, 60), Vec2(0, 8), 4);
  release();
  step(1.0f / 60, 2);
  touches()->touchBegan(1, Vec2(100, 100));
  EXPECT_FALSE(view->isScrolling());
  const Vec2 caught = view->getContentOffset();
  // The finger is still down, so ten more frames must not move the container.
  step(1.0f / 60, 10);
  EXPECT_EQ(view->getContentOffset(), caught);
  touches()->touchEnded(1, Vec2(100, 100));
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheViewRectangle) {
  auto child = Node::create();
  view->getContainer()->addChild(child);
  RenderQueue queue;
  const AffineTransform shifted = AffineTransform::translation(5, 7);
  scene->visit(queue, shifted, 255);
  // Stops the test here if the queue is too short, since front() and back() need a command to
  // refer to.
  ASSERT_GE(queue.commands().size(), 2u);
  EXPECT_EQ(queue.commands().front().kind, DrawCommand::Kind::PushScissor);
  // The scissor includes the transform passed to visit(): the view's position (50, 50) plus the
  // shift (5, 7) gives (55, 57).
  EXPECT_EQ(queue.commands().front().rect, Rect(55, 57, 100, 100));
  EXPECT_EQ(queue.commands().back().kind, DrawCommand::Kind::PopScissor);

  RenderQueue hidden;
  view->setVisible(false);
  scene->visit(hidden, AffineTransform::identity(), 255);
  // A hidden view must not leave even an empty scissor pair behind.
  EXPECT_TRUE(hidden.commands().empty());
}

// A subclass routes touches itself and leans on the base handlers for the scrolling.
class CountingScrollView : public ScrollView {
 public:
  bool onTouchBegan(Touch* touch) override {
    ++began;
    // The base result has to be passed on, because it tells the caller whether the view claims the
    // touch.
    return ScrollView::onTouchBegan(touch);
  }
  void onTouchEnded(Touch* touch) override {
    ++ended;
    ScrollView::onTouchEnded(touch);
  }
  int began = 0, ended = 0;
};

TEST_F(ScrollViewTest, SubclassHandlersReceiveTheTouches) {
  // Built and initialised in two steps, since ScrollView::create() makes a plain ScrollView and
  // not the subclass.
  auto custom = make<CountingScrollView>();
  ASSERT_TRUE(custom->initWithViewSize(Size(100, 100)));
  custom->setContainerSize(Size(100, 300));
  custom->setDirection(ScrollView::Direction::Vertical);
  // Puts this view at x 300 to 400, clear of the fixture's view at 50 to 150, so the touches at x
  // = 350 fall on this one only.
  custom->setPosition(300, 50);
  scene->addChild(custom);
  touches()->touchBegan(2, Vec2(350, 100));
  touches()->touchMoved(2, Vec2(350, 90));
  touches()->touchEnded(2, Vec2(350, 90));
  EXPECT_EQ(custom->began, 1);
  EXPECT_EQ(custom->ended, 1);
  // The move handler is not overridden, so the 10 point drag shows that the base class still
  // scrolls once its began handler has been called.
  EXPECT_FLOAT_EQ(custom->getContentOffset().y, -10);
}

}  // namespace
