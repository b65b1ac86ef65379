/*
 * Delivers a posted name synchronously to matching observers, using two lists: observers_, which a
 * post walks, and pending_, which holds additions until the outermost post ends. Removal only
 * flags an entry as dead; purge() erases flagged entries once no post is running. Adding, removing
 * and counting look at both lists, so a pending observer already counts as registered.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "engine/core/Services.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
  return &Services::current().notifications;
}

void NotificationCenter::addObserver(Ref* target, NotificationCallback callback,
                                     const std::string& name) {
  // An empty std::function would throw when a post called it.
  if (!callback) return;
  // Dead entries don't count as duplicates, so a pair removed during a post can be added again
  // before the purge.
  for (const std::vector<Observer>* list : {&observers_, &pending_})
    for (const Observer& o : *list)
      if (!o.dead && o.target == target && o.name == name) {
        logWarning("NotificationCenter", "already observing \"%s\"; ignored", name.c_str());
        return;
      }
  Observer o;
  o.target = target;
  o.name = name;
  o.callback = std::move(callback);
  (posting_ ? pending_ : observers_).push_back(std::move(o));
}

void NotificationCenter::markDead(Observer& o) {
  if (o.dead) return;
  o.dead = true;
  hasDead_ = true;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  for (std::vector<Observer>* list : {&observers_, &pending_})
    for (Observer& o : *list)
      if (o.target == target && o.name == name) markDead(o);
  purge();
}

void NotificationCenter::removeAllObservers(Ref* target) {
  for (std::vector<Observer>* list : {&observers_, &pending_})
    for (Observer& o : *list)
      if (o.target == target) markDead(o);
  purge();
}

void NotificationCenter::removeAll() {
  for (std::vector<Observer>* list : {&observers_, &pending_})
    for (Observer& o : *list) markDead(o);
  purge();
}

size_t NotificationCenter::observerCount() const {
  size_t n = 0;
  for (const std::vector<Observer>* list : {&observers_, &pending_})
    for (const Observer& o : *list) n += o.dead ? 0 : 1;
  return n;
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  size_t n = 0;
  for (const std::vector<Observer>* list : {&observers_, &pending_})
    for (const Observer& o : *list) n += (!o.dead && o.name == name) ? 1 : 0;
  return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  ++posting_;
  // observers_ does not grow while posting (additions wait in pending_) and removed observers
  // are only marked, so the callback being run is never moved or destroyed under it.
  const size_t count = observers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (observers_[i].dead || observers_[i].name != name) continue;
    // The observer may remove its own node from the scene; it lives until the call returns.
    KeepAlive keep(observers_[i].target);
    observers_[i].callback(object);
  }
  // Only the outermost post merges and purges. A nested post takes posting_ from 2 to 1 and leaves
  // both lists alone, because the outer loop is still indexing observers_.
  if (--posting_ == 0) {
    for (Observer& o : pending_) observers_.push_back(std::move(o));
    pending_.clear();
    purge();
  }
}

void NotificationCenter::purge() {
  // purging_ turns away nested calls, which would otherwise change doomed_ while the outer purge
  // is walking it.
  if (!hasDead_ || posting_ || purging_) return;
  purging_ = true;
  while (hasDead_) {
    hasDead_ = false;
    for (std::vector<Observer>* list : {&observers_, &pending_}) {
      for (Observer& o : *list)
        if (o.dead) doomed_.push_back(std::move(o.callback));
      std::erase_if(*list, [](const Observer& o) { return o.dead; });
    }
    // Destroying a callback can release captured objects whose destructors remove observers. Both
    // lists are consistent by now, and new marks set hasDead_ for another pass.
    for (NotificationCallback& cb : doomed_) cb = nullptr;
    doomed_.clear();
  }
  purging_ = false;
}

}  // namespace engine
