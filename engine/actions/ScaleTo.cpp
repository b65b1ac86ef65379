/*
 * Interpolates both scale axes separately, from the values captured at start to the fixed end
 * values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return make<ScaleTo>(duration, scale, scale);
}

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return make<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) {
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
  }
}

void ScaleTo::update(float t) {
  // Going from scale 1 to 3, a fraction of 0.25 gives 1 + 2 * 0.25 = 1.5.
  if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
