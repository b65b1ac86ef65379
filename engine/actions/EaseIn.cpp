/*
 * Forwards start, stop and update to the inner action, changing only the fraction on the way.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Ptr<EaseIn> EaseIn::create(Ptr<ActionInterval> inner, float rate) {
  if (!inner) logWarning("EaseIn", "null inner action; the ease does nothing");
  return make<EaseIn>(inner, rate);
}

EaseIn::EaseIn(Ptr<ActionInterval> inner, float rate)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner), rate_(rate) {}

void EaseIn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void EaseIn::stop() {
  if (inner_ && target_) inner_->stop();
  ActionInterval::stop();
}

void EaseIn::update(float t) {
  // With rate 2, a fraction of 0.5 reaches the inner action as 0.25, while 1 stays 1.
  if (inner_ && target_) inner_->update(std::pow(t, rate_));
}

}  // namespace engine
