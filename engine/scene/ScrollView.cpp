/*
 * Lets a touch drag a container node inside a fixed view, then carries the movement on after
 * release. The container's position is the only record of the scroll offset, so touches, glides
 * and timed moves all write to it, and the limits are worked out afresh from the current sizes and
 * scale. A drag ends in a glide if it was fast enough, and otherwise goes straight to settling.
 * Glides and timed moves share one scheduled callback, with the motion state deciding what each
 * step does.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

const char* const kMotionKey = "ScrollView::motion";
// An animated offset change and the spring back into the limits take this long.
constexpr float kSettleDuration = 0.15f;
// The glide keeps this share of its speed every 1/60 s; past the limits it brakes much harder
// so the spring back starts soon.
constexpr float kGlideKeep = 0.95f;
constexpr float kGlideKeepOutside = 0.5f;
// Below this speed (points per 1/60 s) a glide ends.
constexpr float kStopSpeed = 1.0f;

// Tests each axis by itself, not the length: (0.9, 0.9) counts as slow, (0, 1) does not.
bool isSlow(const Vec2& v) { return std::fabs(v.x) < kStopSpeed && std::fabs(v.y) < kStopSpeed; }

}  // namespace

Ptr<ScrollView> ScrollView::create(const Size& viewSize, Ptr<Node> container) {
  Ptr<ScrollView> view = make<ScrollView>();
  if (!view->initWithViewSize(viewSize, container)) return nullptr;
  return view;
}

ScrollView::ScrollView() { setTouchEnabled(true); }

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize, Ptr<Node> container) {
  setViewSize(viewSize);
  Ptr<Node> node = container ? Ptr<Node>(container) : Node::create();
  if (!node) {
    logWarning("ScrollView", "no container");
    return false;
  }
  setContainer(node);
  return true;
}

void ScrollView::setViewSize(const Size& size) { Node::setContentSize(size); }

// Passing the current container again changes nothing, so its offset survives. A new one starts at
// offset (0, 0), and null leaves the view without a container, which the other methods check for.
void ScrollView::setContainer(Ptr<Node> container) {
  if (container_.get() == container) return;
  stopMotion();
  if (container_) removeChild(container_, true);
  container_ = container;
  if (!container) return;
  // Pivot at the bottom-left corner, so scaling the container keeps the offset meaning the same.
  container->setAnchorPoint(Vec2(0, 0));
  container->setPosition(Vec2(0, 0));
  addChild(container);
}

// The container does not move here; the new limits apply the next time an offset is clamped.
void ScrollView::setContainerSize(const Size& size) {
  if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
  return container_ ? container_->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const {
  return container_ ? container_->getPosition() : Vec2();
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

// A view 320 wide over a container 500 wide at scale 2 gives 320 - 1000 = -680. Without a
// container the result is the same as for one of size zero.
Vec2 ScrollView::minContainerOffset() const {
  const Size view = getViewSize();
  if (!container_) return Vec2(view.width, view.height);
  const Size size = container_->getContentSize();
  return Vec2(view.width - size.width * container_->getScaleX(),
              view.height - size.height * container_->getScaleY());
}

// With a view of 100 and a container of 60, lo is 40 and hi is 0, so the range is inverted: x ends
// at min(0, 40) = 0 and y at max(40, 0) = 40 for an offset of 0.
Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
  const Vec2 lo = minContainerOffset();
  const Vec2 hi = maxContainerOffset();
  Vec2 out = offset;
  // A container narrower than the view rests left-aligned (x = 0), one lower than the view rests
  // top-aligned (y = view − container): the order of min and max below decides which wins.
  if (scrollsX()) out.x = std::min(hi.x, std::max(lo.x, out.x));
  if (scrollsY()) out.y = std::max(lo.y, std::min(hi.y, out.y));
  return out;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kSettleDuration);
    return;
  }
  // Stop first, or the next step of a running motion would overwrite the new position.
  stopMotion();
  if (container_) container_->setPosition(clampedOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
  if (!container_) return;
  // Written as a negation so that NaN is caught along with zero and negative values; stepMotion
  // divides by the duration.
  if (!(duration > 0)) {
    setContentOffset(offset, false);
    return;
  }
  animFrom_ = getContentOffset();
  animTo_ = clampedOffset(offset);
  animDuration_ = duration;
  animElapsed_ = 0;
  startMotion(Motion::Animating);
}

bool ScrollView::isVisibleToRoot() const {
  for (const Node* node = this; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (isDragging() || !container_ || !isTouchEnabled() || !isVisibleToRoot()) return false;
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  if (!Rect(Vec2(), getViewSize()).containsPoint(local)) return false;
  stopMotion();  // a touch catches a gliding list
  trackedTouch_ = touch->getId();
  // Cleared so that a touch that never moves settles on release instead of gliding. Settling also
  // matters when the catch left the container past a limit.
  dragVelocity_ = Vec2();
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (touch->getId() != trackedTouch_ || !container_) return;
  // Both points are converted to the view's own space, so the container follows the finger even
  // when the view is scaled: at scale 2, a 10-point move shifts it by 5.
  Vec2 delta =
      convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
  if (!scrollsX()) delta.x = 0;
  if (!scrollsY()) delta.y = 0;
  Vec2 next = getContentOffset() + delta;
  if (!bounceable_) next = clampedOffset(next);
  container_->setPosition(next);
  // Stored after the blocked axis is zeroed, so the glide cannot drift along it either.
  dragVelocity_ = delta;
}

void ScrollView::onTouchEnded(Touch* touch) {
  if (touch->getId() != trackedTouch_) return;
  releaseDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) {
  if (touch->getId() != trackedTouch_) return;
  releaseDrag();
}

void ScrollView::releaseDrag() {
  trackedTouch_ = kNoTouch;
  if (!isSlow(dragVelocity_)) {
    glideVelocity_ = dragVelocity_;
    startMotion(Motion::Gliding);
  } else {
    settle();
  }
  dragVelocity_ = Vec2();
}

// Reached from a slow release and from the end of a glide; in the latter case the spring back
// takes over the callback already scheduled.
void ScrollView::settle() {
  const Vec2 inside = clampedOffset(getContentOffset());
  if (inside == getContentOffset()) {
    stopMotion();
    return;
  }
  animFrom_ = getContentOffset();
  animTo_ = inside;
  animDuration_ = kSettleDuration;
  animElapsed_ = 0;
  startMotion(Motion::Animating);
}

void ScrollView::startMotion(Motion motion) {
  motion_ = motion;
  // Switching from one motion to another keeps the existing schedule, so the container is never
  // stepped twice per frame.
  if (!isScheduled(kMotionKey)) schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
}

void ScrollView::stopMotion() {
  motion_ = Motion::None;
  if (isScheduled(kMotionKey)) unschedule(kMotionKey);
}

void ScrollView::stepMotion(float dt) {
  if (!container_) {
    stopMotion();
    return;
  }
  if (motion_ == Motion::Animating) {
    animElapsed_ += dt;
    const float t = std::min(1.0f, animElapsed_ / animDuration_);
    // Halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of the distance.
    const float eased = 1 - (1 - t) * (1 - t);  // quick start, soft landing
    // The last step assigns the target itself, so no rounding error leaves the container just off
    // it.
    container_->setPosition(t >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * eased);
    if (t >= 1) stopMotion();
    return;
  }
  if (motion_ != Motion::Gliding) {
    stopMotion();
    return;
  }
  // Scaling by elapsed time keeps the decay independent of frame rate: at dt = 1/30, frames is 2,
  // so a speed of 10 moves 20 points and drops to 10 × 0.95² = 9.025.
  const float frames = dt * 60.0f;
  Vec2 next = getContentOffset() + glideVelocity_ * frames;
  const Vec2 inside = clampedOffset(next);
  if (!bounceable_) {
    // Stops dead at a limit.
    if (inside.x != next.x) glideVelocity_.x = 0;
    if (inside.y != next.y) glideVelocity_.y = 0;
    next = inside;
  }
  container_->setPosition(next);
  // When not bounceable, next already equals inside, so the harder braking applies only to a glide
  // past the limits.
  const float keep = (inside == next) ? kGlideKeep : kGlideKeepOutside;
  glideVelocity_ = glideVelocity_ * std::pow(keep, frames);
  if (isSlow(glideVelocity_)) settle();
}

void ScrollView::onExit() {
  // Nothing steps the motion off-scene: land where it would have come to rest.
  if (motion_ == Motion::Animating && container_) container_->setPosition(animTo_);
  stopMotion();
  if (container_) container_->setPosition(clampedOffset(getContentOffset()));
  // Forget the touch, or isDragging() would stay true and onTouchBegan would refuse new touches
  // after the view returns.
  trackedTouch_ = kNoTouch;
  Layer::onExit();
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity) {
  if (!clipping_ || !isVisible()) {
    Layer::visit(queue, parentToWorld, parentOpacity);
    return;
  }
  // Computed here only for the scissor, which needs the view rectangle in world space;
  // Layer::visit still gets the parent's transform. The push and pop must stay paired around it so
  // the clip does not reach nodes drawn later.
  const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  queue.pushScissor(nodeToWorld.apply(Rect(Vec2(), getViewSize())));
  Layer::visit(queue, parentToWorld, parentOpacity);
  queue.popScissor();
}

}  // namespace engine
