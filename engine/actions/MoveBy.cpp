/*
 * Captures the target's position at start and computes each later position from that, not from the
 * previous frame, so rounding errors do not add up.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
  return make<MoveBy>(duration, delta);
}

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
