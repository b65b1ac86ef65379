#include "engine/actions/Sequence.h"

#include <algorithm>
#include <limits>

#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Time a finished part did not use out of what it was handed: an interval part finishing
// mid-frame leaves elapsed − duration; an instant part uses nothing.
float unusedTime(FiniteTimeAction* part, float handed) {
  if (auto* interval = dynamic_cast<ActionInterval*>(part))
    return std::max(0.0f, interval->getElapsed() - interval->getDuration());
  return handed;
}

}  // namespace

Ptr<Sequence> Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return make<Sequence>(actions);
}

Sequence::Sequence(std::initializer_list<FiniteTimeAction*> actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) {
      log("[Sequence::create] null action left out");
      continue;
    }
    actions_.emplace_back(action);
    total += action->getDuration();
  }
  duration_ = total;
}

void Sequence::startWithTarget(Node* target) {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
  fed_ = 0;
}

void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::step(float dt) {
  if (!target_) return;
  elapsed_ += dt;
  advance(dt);
}

void Sequence::update(float t) {
  if (!target_) return;
  if (t >= 1) {
    // Finish every finite part, whatever rounding left over.
    advance(std::numeric_limits<float>::max());
    return;
  }
  if (!(duration_ < kInfinity)) return;  // an endless part: a fraction cannot place it
  const float wanted = t * duration_;
  if (wanted < fed_) startWithTarget(target_);  // an ease that goes back restarts the parts
  advance(wanted - fed_);
}

void Sequence::advance(float dt) {
  KeepAlive keepAlive(this);  // a part's callback may drop the last owner
  fed_ += dt;
  float remaining = dt;
  while (current_ < actions_.size()) {
    FiniteTimeAction* part = actions_[current_];
    if (!currentStarted_) {
      part->startWithTarget(target_);
      currentStarted_ = true;
    }
    part->step(remaining);
    if (!target_) return;  // stopped from inside the part
    if (!part->isDone()) return;
    remaining = unusedTime(part, remaining);
    part->stop();
    currentStarted_ = false;
    ++current_;
  }
}

}  // namespace engine
