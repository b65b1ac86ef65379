// NotificationCenter: named notifications with an optional object, delivered at once to the
// observers of that name in the order they were added.
//
// Adding or removing observers during a post is safe: an observer removed during a post is not
// called later in it, one added during a post is first called by the next post.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using NotificationCallback = std::function<void(Ref* object)>;

class NotificationCenter {
 public:
  static NotificationCenter* getInstance();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // One observation per (target, name): adding the same pair again is ignored.
  void addObserver(Ref* target, NotificationCallback callback, const std::string& name);
  void removeObserver(Ref* target, const std::string& name);
  void removeAllObservers(Ref* target);
  // Drops every observer (between harness runs).
  void removeAll();
  void postNotification(const std::string& name, Ref* object = nullptr);

  size_t observerCount() const;
  size_t observerCount(const std::string& name) const;

 private:
  struct Observer {
    Ref* target = nullptr;
    std::string name;
    NotificationCallback callback;
    bool dead = false;
  };

  void markDead(Observer& o);
  void purge();

  std::vector<Observer> observers_;
  std::vector<Observer> pending_;  // added during a post
  std::vector<NotificationCallback> doomed_;
  int posting_ = 0;
  bool purging_ = false;
  bool hasDead_ = false;
};

}  // namespace engine
