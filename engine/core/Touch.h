// Touch and TouchDelegate: what targeted touch handlers receive.
//
// Locations are in the engine's coordinates (origin bottom-left, y up, window points): the
// director converts the host's view coordinates (origin top-left) before dispatch.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Touch {
 public:
  Touch(int id, const Vec2& location)
      : id_(id), start_(location), previous_(location), location_(location) {}
  int getId() const { return id_; }
  const Vec2& getLocation() const { return location_; }
  const Vec2& getPreviousLocation() const { return previous_; }
  const Vec2& getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 start_, previous_, location_;
};

// A handler in the targeted dispatch: returning true from onTouchBegan claims the touch, which then
// delivers its moves and its end (or cancel) to this handler only.
class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch* touch) { (void)touch; }
  virtual void onTouchEnded(Touch* touch) { (void)touch; }
  virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
};

}  // namespace engine
