#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Time a finished part did not use out of what it was handed: an interval part finishing
// mid-frame leaves elapsed − duration; an instant part uses nothing.
float unusedTime(FiniteTimeAction* part, float handed) {
  if (auto* interval = dynamic_cast<ActionInterval*>(part))
    return std::max(0.0f, interval->getElapsed() - interval->getDuration());
  return handed;
}

}  // namespace

Ptr<Sequence> Sequence::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
  return make<Sequence>(actions);
}

Sequence::Sequence(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) {
      logWarning("Sequence", "null action left out");
      continue;
    }
    actions_.emplace_back(action);
    total += action->getDuration();
  }
  duration_ = total;
}

void Sequence::startWithTarget(Node* target) {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionGroup::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::advance(float dt) {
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
