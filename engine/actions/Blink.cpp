/*
 * Hides, then shows the node in each of times_ equal slices, and on stop restores the visibility
 * saved at the start.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Ptr<Blink> Blink::create(float duration, int times) { return make<Blink>(duration, times); }

Blink::Blink(float duration, int times) : ActionInterval(duration), times_(times) {}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) originalVisible_ = target->isVisible();
}

void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (!target_ || times_ <= 0) return;
  const float slice = 1.0f / static_cast<float>(times_);
  // With times_ 2 a slice is 0.5: t 0.1 hides, t 0.3 shows, and t 1 wraps to 0 and hides until
  // stop().
  const float within = std::fmod(t, slice);
  target_->setVisible(within > slice * 0.5f);
}

}  // namespace engine
