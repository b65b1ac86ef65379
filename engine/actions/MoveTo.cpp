/*
 * Reuses MoveBy's update by turning the end point into an offset.
 */
#include "engine/actions/MoveTo.h"

namespace engine {

Ptr<MoveTo> MoveTo::create(float duration, const Vec2& end) { return make<MoveTo>(duration, end); }

MoveTo::MoveTo(float duration, const Vec2& end) : MoveBy(duration, Vec2()), end_(end) {}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs the start_ that the base call has just captured.
  delta_ = end_ - start_;
}

}  // namespace engine
