#include "engine/actions/RepeatForever.h"

#include <limits>

#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// A huge frame over a very short inner action would otherwise spin; the rhythm is lost then,
// which is better than a stalled frame.
constexpr int kMaxRestartsPerStep = 64;
}  // namespace

Ptr<RepeatForever> RepeatForever::create(Ptr<ActionInterval> inner) {
  if (!inner) logWarning("RepeatForever", "null inner action; nothing will repeat");
  return make<RepeatForever>(inner);
}

RepeatForever::RepeatForever(Ptr<ActionInterval> inner)
    : ActionInterval(std::numeric_limits<float>::infinity()), inner_(inner) {}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_ && target_) inner_->stop();
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  KeepAlive keepAlive(this);  // the inner action's callback may drop the last owner
  elapsed_ += dt;
  inner_->step(dt);
  for (int restarts = 0; target_ && inner_->isDone() && restarts < kMaxRestartsPerStep;
       ++restarts) {
    const float unused = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // A zero-length inner action runs once per frame, not endlessly within one.
    if (!(unused > 0) || !(inner_->getDuration() > 0)) break;
    inner_->step(unused);
  }
}

}  // namespace engine
