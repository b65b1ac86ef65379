/*
 * Steps a set of parts side by side, with a flag per part and a count of those still running. The
 * flags and the count must change together, because the count alone decides when the spawn is
 * done.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Ptr<Spawn> Spawn::create(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
  return make<Spawn>(actions);
}

Spawn::Spawn(std::initializer_list<Ptr<FiniteTimeAction>> actions) {
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) {
      logWarning("Spawn", "null action left out");
      continue;
    }
    actions_.emplace_back(action);
    longest = std::max(longest, action->getDuration());
  }
  duration_ = longest;
  partRunning_.assign(actions_.size(), 0);
}

void Spawn::startWithTarget(Node* target) {
  // Parts left running by an earlier start are stopped before they are started again.
  for (size_t i = 0; i < actions_.size(); ++i)
    if (partRunning_[i]) actions_[i]->stop();
  ActionGroup::startWithTarget(target);
  for (size_t i = 0; i < actions_.size(); ++i) {
    actions_[i]->startWithTarget(target);
    partRunning_[i] = 1;
  }
  running_ = actions_.size();
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (partRunning_[i]) actions_[i]->stop();
    partRunning_[i] = 0;
  }
  running_ = 0;
  ActionInterval::stop();
}

void Spawn::advance(float dt) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!partRunning_[i]) continue;
    FiniteTimeAction* part = actions_[i];
    part->step(dt);
    // stop() has already zeroed running_, so going on to the decrement below would wrap the
    // unsigned count.
    if (!target_) return;  // stopped from inside the part
    if (part->isDone()) {
      part->stop();
      partRunning_[i] = 0;
      --running_;
    }
  }
}

}  // namespace engine
