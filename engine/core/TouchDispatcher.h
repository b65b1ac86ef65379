// TouchDispatcher: targeted touch delivery.
//
// Handlers are asked in priority order (lower first). At equal priority what the player sees on
// top is asked first: of two handlers that are nodes of the running scene, the one drawn later
// (the scene graph's visit order, by z-order and arrival); other handlers follow in the order they
// were added. A handler that returns true from onTouchBegan claims the touch and then gets its moves
// and its end or cancel. When a claiming handler swallows, later handlers never see the touch.
// Several touches (by id) can be in flight at once; a touch keeps one Touch object from its begin
// to its end. Adding or removing handlers while a touch is being dispatched is safe: a removed
// handler gets no more calls, an added one takes part from the next touch event. Locations are in
// engine coordinates (origin bottom-left). Touch objects and the claim lists are reused, so
// dispatching a touch allocates nothing once the first few fingers have been seen.
//
// While refusing (the director sets it when the running scene has asked to be replaced), a new
// touch reaches nobody, moves are dropped and an end reaches its claimers as a cancel: a screen
// that is on its way out never acts on a second tap handled in the same frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/core/TouchPriority.h"

namespace engine {

class TouchDispatcher {
 public:
  static constexpr int kMenuPriority = TouchPriority::kMenu;

  TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Adding a handler that is already registered updates its priority and swallowing.
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(TouchDelegate* delegate, int priority);
  void setSwallowsTouches(TouchDelegate* delegate, bool swallows);
  bool isRegistered(TouchDelegate* delegate) const;
  size_t delegateCount() const;

  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);

  // Forgets every touch in flight (handlers get no end for them).
  void forgetTouches();

  void setRefusing(bool refusing) { refusing_ = refusing; }
  bool isRefusing() const { return refusing_; }

 private:
  struct Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    unsigned order = 0;  // arrival, keeps equal priorities stable
    bool swallows = false;
    bool removed = false;
    std::vector<int> claimed;  // touch ids this handler claimed
  };
  enum class Phase { Moved, Ended, Cancelled };

  Handler* find(TouchDelegate* delegate);
  const Handler* find(TouchDelegate* delegate) const;
  Touch* findTouch(int id);
  void forward(int id, const Vec2& location, Phase phase);
  void finishDispatch();
  void sortHandlers();

  // Fills askOrder_ with the indices of handlers_ in the order a new touch asks them.
  void orderForAsking();

  std::vector<Handler> handlers_;
  std::vector<size_t> askOrder_;
  std::vector<Handler> pending_;  // added during a dispatch
  // Reuses a finished Touch (or makes one) for a new touch.
  std::unique_ptr<Touch> takeTouch(int id, const Vec2& location);

  std::vector<std::unique_ptr<Touch>> touches_;       // stable addresses for the life of a touch
  std::vector<std::unique_ptr<Touch>> spareTouches_;  // finished, kept for the next touches
  unsigned nextOrder_ = 0;
  int dispatching_ = 0;
  bool needsSort_ = false;
  bool hasRemoved_ = false;
  bool refusing_ = false;
};

}  // namespace engine
