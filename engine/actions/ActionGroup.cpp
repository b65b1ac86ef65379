/*
 * Turns frame steps and eased fractions alike into seconds, which feed() counts in fed_ before the
 * subclass's advance() shares them out.
 */
#include "engine/actions/ActionGroup.h"

#include <limits>

#include "engine/base/KeepAlive.h"

namespace engine {

void ActionGroup::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fed_ = 0;
}

void ActionGroup::step(float dt) {
  if (!target_) return;
  elapsed_ += dt;
  feed(dt);
}

void ActionGroup::update(float t) {
  if (!target_) return;
  if (t >= 1) {
    feed(std::numeric_limits<float>::max());
    return;
  }
  if (!(duration_ < std::numeric_limits<float>::infinity())) return;  // an endless part
  const float wanted = t * duration_;
  // With duration 2, fed_ 1.5 and t 0.5, wanted is 1: the restart zeroes fed_, then the parts get
  // 1 second.
  if (wanted < fed_) startWithTarget(target_);
  feed(wanted - fed_);
}

void ActionGroup::feed(float dt) {
  KeepAlive keepAlive(this);  // a part's callback may drop the last owner
  fed_ += dt;
  advance(dt);
}

}  // namespace engine
