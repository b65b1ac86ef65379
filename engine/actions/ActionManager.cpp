#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
  std::vector<Entry> entries = std::move(entries_);
  std::vector<Entry> pending = std::move(pending_);
  entries_.clear();
  pending_.clear();
}

void ActionManager::addAction(Ptr<Action> action, Node* target, bool paused) {
  if (!action || !target) return;
  for (const std::vector<Entry>* list : {&entries_, &pending_})
    for (const Entry& e : *list)
      if (!e.dead && e.action.get() == action) {
        logWarning("ActionManager", "action already running; ignored");
        return;
      }
  Entry e;
  e.action = action;  // owned from here on, before startWithTarget can run any code
  e.target = target;
  e.paused = paused || isTargetPaused(target);
  action->startWithTarget(target);
  (updating_ ? pending_ : entries_).push_back(std::move(e));
}

template <typename Match>
void ActionManager::removeWhere(Match match, bool stopActions, bool firstOnly) {
  // Indices, not references: a stop() may add actions, which can grow the lists; entries added
  // that way are not part of this removal. A stop() may also remove other actions: the lists are
  // compacted only once the outermost removal is done, so the indices keep their entries.
  ++removing_;
  bool found = false;
  for (std::vector<Entry>* list : {&entries_, &pending_}) {
    const size_t count = list->size();
    for (size_t i = 0; i < count && !found; ++i) {
      Entry& e = (*list)[i];
      if (e.dead || !match(e)) continue;
      e.dead = true;
      hasDead_ = true;
      found = firstOnly;
      if (stopActions) {
        Ptr<Action> action = e.action;  // the entry may move while stop() runs
        action->stop();
      }
    }
  }
  --removing_;
  purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  std::erase(pausedTargets_, target);
  removeWhere([target](const Entry& e) { return e.target == target; }, true, false);
}

void ActionManager::forgetTarget(Node* target) {
  std::erase(pausedTargets_, target);
  removeWhere([target](const Entry& e) { return e.target == target; }, false, false);
}

void ActionManager::removeAllActions() {
  pausedTargets_.clear();
  removeWhere([](const Entry&) { return true; }, true, false);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  removeWhere([action](const Entry& e) { return e.action.get() == action; }, true, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  removeWhere(
      [tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; },
      true, true);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  for (const std::vector<Entry>* list : {&entries_, &pending_})
    for (const Entry& e : *list)
      if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
  size_t n = 0;
  for (const std::vector<Entry>* list : {&entries_, &pending_})
    for (const Entry& e : *list)
      if (!e.dead && e.target == target) ++n;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
  for (Entry& e : entries_)
    if (e.target == target) e.paused = true;
  for (Entry& e : pending_)
    if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  std::erase(pausedTargets_, target);
  for (Entry& e : entries_)
    if (e.target == target) e.paused = false;
  for (Entry& e : pending_)
    if (e.target == target) e.paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void ActionManager::update(float dt) {
  if (updating_) return;
  updating_ = true;
  // entries_ does not grow while actions step (additions wait in pending_) and dead entries are
  // only dropped after the loop, so every action stays alive through its own step.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead || e.paused) continue;
    Action* action = e.action.get();
    KeepAlive keep(e.target);  // a node removed by its own action lives until the step returns
    action->step(dt);
    if (!e.dead && action->isDone()) {
      e.dead = true;
      hasDead_ = true;
      action->stop();
    }
  }
  updating_ = false;

  if (!pending_.empty()) {
    for (Entry& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
  }
  purge();
}

void ActionManager::purge() {
  if (!hasDead_ || updating_ || purging_ || removing_) return;
  purging_ = true;
  while (hasDead_) {
    hasDead_ = false;
    for (std::vector<Entry>* list : {&entries_, &pending_}) {
      for (Entry& e : *list)
        if (e.dead) doomed_.push_back(std::move(e.action));
      std::erase_if(*list, [](const Entry& e) { return e.dead; });
    }
    // Releasing an action can release nodes it holds, whose destructors remove their own
    // actions: the lists are consistent by now and the loop picks up what they mark.
    for (Ptr<Action>& a : doomed_) a.reset();
    doomed_.clear();
  }
  purging_ = false;
}

}  // namespace engine
