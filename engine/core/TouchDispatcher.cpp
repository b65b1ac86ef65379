#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/KeepAlive.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A handler that is also a counted object (a layer, a menu) stays alive until its own touch
// handler returns, even when the handler removes it from the scene.
Ref* countedObject(TouchDelegate* delegate) { return dynamic_cast<Ref*>(delegate); }

// Fingers in flight at once that dispatch serves without allocating; more still work.
constexpr size_t kTouchesKept = 4;

// A handler that is a node of the running scene, for asking by what is drawn on top.
const Node* nodeOnScreen(TouchDelegate* delegate) {
  const auto* node = dynamic_cast<const Node*>(delegate);
  return node && node->isRunning() ? node : nullptr;
}

bool hasClaimed(const std::vector<int>& claimed, int id) {
  return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

}  // namespace

TouchDispatcher::TouchDispatcher() {
  touches_.reserve(kTouchesKept);
  spareTouches_.reserve(kTouchesKept);
  for (size_t i = 0; i < kTouchesKept; ++i)
    spareTouches_.push_back(std::make_unique<Touch>(0, Vec2()));
}

std::unique_ptr<Touch> TouchDispatcher::takeTouch(int id, const Vec2& location) {
  if (spareTouches_.empty()) return std::make_unique<Touch>(id, location);
  std::unique_ptr<Touch> touch = std::move(spareTouches_.back());
  spareTouches_.pop_back();
  *touch = Touch(id, location);
  return touch;
}

TouchDispatcher::Handler* TouchDispatcher::find(TouchDelegate* delegate) {
  for (Handler& h : handlers_)
    if (!h.removed && h.delegate == delegate) return &h;
  for (Handler& h : pending_)
    if (!h.removed && h.delegate == delegate) return &h;
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(TouchDelegate* delegate) const {
  return const_cast<TouchDispatcher*>(this)->find(delegate);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
  if (!delegate) return;
  if (Handler* h = find(delegate)) {
    h->swallows = swallows;
    if (h->priority != priority) {
      h->priority = priority;
      needsSort_ = true;
      if (!dispatching_) sortHandlers();
    }
    return;
  }
  Handler h;
  h.delegate = delegate;
  h.priority = priority;
  h.swallows = swallows;
  h.order = nextOrder_++;
  h.claimed.reserve(kTouchesKept);
  if (dispatching_) {
    pending_.push_back(std::move(h));
  } else {
    handlers_.push_back(std::move(h));
    sortHandlers();
  }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  if (Handler* h = find(delegate)) {
    h->removed = true;
    hasRemoved_ = true;
  }
  if (!dispatching_) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
  for (Handler& h : handlers_) h.removed = true;
  for (Handler& h : pending_) h.removed = true;
  hasRemoved_ = true;
  if (!dispatching_) finishDispatch();
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
  Handler* h = find(delegate);
  if (!h || h->priority == priority) return;
  h->priority = priority;
  needsSort_ = true;
  if (!dispatching_) sortHandlers();
}

void TouchDispatcher::setSwallowsTouches(TouchDelegate* delegate, bool swallows) {
  if (Handler* h = find(delegate)) h->swallows = swallows;
}

bool TouchDispatcher::isRegistered(TouchDelegate* delegate) const {
  return find(delegate) != nullptr;
}

size_t TouchDispatcher::delegateCount() const {
  size_t n = 0;
  for (const Handler& h : handlers_) n += h.removed ? 0 : 1;
  for (const Handler& h : pending_) n += h.removed ? 0 : 1;
  return n;
}

void TouchDispatcher::sortHandlers() {
  std::sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  needsSort_ = false;
}

void TouchDispatcher::finishDispatch() {
  if (hasRemoved_) {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    std::erase_if(pending_, [](const Handler& h) { return h.removed; });
    hasRemoved_ = false;
  }
  if (!pending_.empty()) {
    for (Handler& h : pending_) handlers_.push_back(std::move(h));
    pending_.clear();
    needsSort_ = true;
  }
  if (needsSort_) sortHandlers();
}

Touch* TouchDispatcher::findTouch(int id) {
  for (const std::unique_ptr<Touch>& t : touches_)
    if (t->getId() == id) return t.get();
  return nullptr;
}

void TouchDispatcher::forgetTouches() {
  for (std::unique_ptr<Touch>& t : touches_) spareTouches_.push_back(std::move(t));
  touches_.clear();
  for (Handler& h : handlers_) h.claimed.clear();
  for (Handler& h : pending_) h.claimed.clear();
}

void TouchDispatcher::orderForAsking() {
  // handlers_ is sorted by priority and arrival; a guarded insertion sort puts what is drawn on
  // top first within each priority. A handful of handlers, and no allocation once grown.
  askOrder_.clear();
  for (size_t i = 0; i < handlers_.size(); ++i) askOrder_.push_back(i);
  auto asksFirst = [this](size_t a, size_t b) {
    const Handler& ha = handlers_[a];
    const Handler& hb = handlers_[b];
    if (ha.priority != hb.priority) return ha.priority < hb.priority;
    const Node* na = nodeOnScreen(ha.delegate);
    const Node* nb = nodeOnScreen(hb.delegate);
    if (na && nb) {
      if (Node::isDrawnBefore(nb, na)) return true;
      if (Node::isDrawnBefore(na, nb)) return false;
    } else if (na || nb) {
      return na != nullptr;
    }
    return ha.order < hb.order;
  };
  for (size_t i = 1; i < askOrder_.size(); ++i) {
    for (size_t j = i; j > 0 && asksFirst(askOrder_[j], askOrder_[j - 1]); --j)
      std::swap(askOrder_[j], askOrder_[j - 1]);
  }
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
  if (refusing_) return;  // never recorded: its end, whenever it comes, reaches nobody
  // A begin for an id still in flight means its end was lost: its claimers hear a cancel first,
  // so a pressed button lets go.
  if (Touch* stale = findTouch(id)) forward(id, stale->getLocation(), Phase::Cancelled);
  touches_.push_back(takeTouch(id, location));
  Touch* touch = touches_.back().get();

  orderForAsking();
  ++dispatching_;
  // handlers_ does not change size during a dispatch (additions wait in pending_).
  // By index: a handler that starts a touch of its own re-orders the same indices.
  for (size_t k = 0; k < askOrder_.size(); ++k) {
    const size_t i = askOrder_[k];
    if (handlers_[i].removed) continue;
    TouchDelegate* delegate = handlers_[i].delegate;
    bool claimed;
    {
      KeepAlive keep(countedObject(delegate));
      claimed = delegate->onTouchBegan(touch);
    }
    Handler& h = handlers_[i];
    if (!claimed || h.removed) continue;
    h.claimed.push_back(id);
    if (h.swallows) break;
  }
  --dispatching_;
  if (!dispatching_) finishDispatch();
}

void TouchDispatcher::forward(int id, const Vec2& location, Phase phase) {
  Touch* touch = findTouch(id);
  if (!touch) return;  // never began (or was forgotten)
  touch->moveTo(location);
  // An ended touch leaves the list now but lives until its handlers have seen the end.
  std::unique_ptr<Touch> finished;
  if (phase != Phase::Moved) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [touch](const std::unique_ptr<Touch>& t) { return t.get() == touch; });
    finished = std::move(*it);
    touches_.erase(it);
  }

  ++dispatching_;
  for (size_t i = 0; i < handlers_.size(); ++i) {
    Handler& h = handlers_[i];
    if (h.removed || !hasClaimed(h.claimed, id)) continue;
    const bool swallows = h.swallows;
    if (phase != Phase::Moved) std::erase(h.claimed, id);
    TouchDelegate* delegate = h.delegate;
    {
      KeepAlive keep(countedObject(delegate));
      switch (phase) {
        case Phase::Moved:
          delegate->onTouchMoved(touch);
          break;
        case Phase::Ended:
          delegate->onTouchEnded(touch);
          break;
        case Phase::Cancelled:
          delegate->onTouchCancelled(touch);
          break;
      }
    }
    if (swallows) break;
  }
  --dispatching_;
  if (finished) spareTouches_.push_back(std::move(finished));
  if (!dispatching_) finishDispatch();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
  if (!refusing_) forward(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, const Vec2& location) {
  // A pressed button lets go without firing.
  forward(id, location, refusing_ ? Phase::Cancelled : Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
  forward(id, location, Phase::Cancelled);
}

}  // namespace engine
