// ActionManager: runs every action of every node, once a frame.
//
// It owns the running actions (the node only names them). Each update steps every action that is
// not paused, in the order the actions were added; an action that reports isDone() is stopped and
// dropped. An action removed before it is done is stopped at once too, so it can undo what it
// must (a blink gives the visibility back) and a sequence stopped from its own call back runs no
// further part. Adding, removing or pausing actions and destroying nodes are safe from inside an
// action (a call back in a sequence): an action added during the update first steps in the next
// one, a removed action is not stepped again, and a target is kept alive while its action steps.
// A steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ptr.h"

namespace engine {

class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Starts `action` on `target` (startWithTarget). An action that is already running is ignored.
  // It starts paused when `paused` is set or the target is paused.
  void addAction(Ptr<Action> action, Node* target, bool paused);
  void removeAllActionsFromTarget(Node* target);
  // The target is being destroyed: its actions are dropped without stop(), which would reach a
  // half-destroyed node. Called by the node's destructor.
  void forgetTarget(Node* target);
  void removeAllActions();
  void removeAction(Action* action);
  // Removes the first running action of `target` with the tag.
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, Node* target) const;
  size_t getNumberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  void update(float dt);

 private:
  struct Entry {
    Ptr<Action> action;
    Node* target = nullptr;
    bool paused = false;
    bool dead = false;
  };

  // Marks each matching live entry removed and then stops it (when `stopActions`), so that code
  // run by its stop() already sees it gone.
  template <typename Match>
  void removeWhere(Match match, bool stopActions, bool firstOnly);
  void purge();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;  // added during an update
  std::vector<Ptr<Action>> doomed_;
  std::vector<const Node*> pausedTargets_;
  int removing_ = 0;  // nested removals under way (a stop() that stops other actions)
  bool updating_ = false;
  bool purging_ = false;
  bool hasDead_ = false;
};

}  // namespace engine
