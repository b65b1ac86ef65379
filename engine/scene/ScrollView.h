// ScrollView: a layer that shows a window (the view) onto a larger container node and lets the
// player drag the container around inside it.
//
// Sizes: the view size is the scroll view's own content size (its touch area and clip, from its
// origin); the scrolled size is the container's content size (setContainerSize). The content
// offset is the container's position inside the view (its bottom-left corner, anchor (0, 0)).
// Limits along each scrolling axis: max offset (0, 0), min offset = view size − container size ×
// container scale. When the container is smaller than the view, x rests at 0 (left-aligned) and
// y at view − container (top-aligned). Along an axis that does not scroll, the offset is left as
// set.
//
// Touches: a Layer at priority 0, swallowing, touch-enabled from the start. A touch is claimed
// only while the view is visible (up to the root) and touch-enabled, and only inside the view
// rectangle; one touch at a time. Dragging moves the container along the allowed directions;
// when bounceable it may be pulled past the limits, otherwise it stops at them. On release it
// keeps gliding with the drag's speed, slowing down, then springs back inside the limits. The
// handlers are virtual so a subclass can route touches (to a menu inside it, say) and call the
// base handlers for the scrolling.
//
// Drawing: the children are clipped to the view rectangle with a scissor.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };

  // A null container gets a plain node.
  static Ptr<ScrollView> create(const Size& viewSize, Ptr<Node> container = nullptr);
  ScrollView();
  ~ScrollView() override;
  // Two-step construction for subclasses; false only when the container cannot be made.
  bool initWithViewSize(const Size& viewSize, Ptr<Node> container = nullptr);

  void setViewSize(const Size& size);
  const Size& getViewSize() const { return getContentSize(); }
  // Replaces the container (the old one is removed with clean-up).
  void setContainer(Ptr<Node> container);
  Node* getContainer() const { return container_.get(); }
  // The scrolled size: the container's content size.
  void setContainerSize(const Size& size);
  Size getContainerSize() const;

  // Clamped to the limits along the scrolling axes. Animated: glides there over a short time.
  void setContentOffset(const Vec2& offset, bool animated = false);
  void setContentOffsetInDuration(const Vec2& offset, float duration);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  bool isBounceable() const { return bounceable_; }
  void setClippingToBounds(bool clipping) { clipping_ = clipping; }
  bool isClippingToBounds() const { return clipping_; }

  bool isDragging() const { return trackedTouch_ != kNoTouch; }
  // Whether the container is gliding or springing back.
  bool isScrolling() const { return motion_ != Motion::None; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

  void onExit() override;
  void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
             uint8_t parentOpacity) override;

  // The offset inside the limits nearest to `offset` (along the scrolling axes only).
  Vec2 clampedOffset(const Vec2& offset) const;

 protected:
  // Advances a glide or spring-back; scheduled per frame only while one runs.
  void stepMotion(float dt);

 private:
  enum class Motion { None, Gliding, Animating };
  static constexpr int kNoTouch = -1;

  bool scrollsX() const { return direction_ != Direction::Vertical; }
  bool scrollsY() const { return direction_ != Direction::Horizontal; }
  bool isVisibleToRoot() const;
  void releaseDrag();
  // Springs back inside the limits when outside them; otherwise stops.
  void settle();
  void startMotion(Motion motion);
  void stopMotion();

  Ptr<Node> container_;
  Direction direction_ = Direction::Both;
  bool bounceable_ = true;
  bool clipping_ = true;
  int trackedTouch_ = kNoTouch;
  Vec2 dragVelocity_;  // points per move event, smoothed; becomes the glide speed
  Motion motion_ = Motion::None;
  Vec2 glideVelocity_;  // points per 1/60 s
  Vec2 animFrom_, animTo_;
  float animDuration_ = 0, animElapsed_ = 0;
};

}  // namespace engine
