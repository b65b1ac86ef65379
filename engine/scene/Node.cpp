#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/actions/ActionManager.h"
#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

const std::string kUpdateKey = "Node::update";

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// A schedule callback may remove its node from the tree; the scheduler never owns targets, so the
// node is held for the length of the call.
ScheduleCallback keepingAlive(Node* node, ScheduleCallback callback) {
  return [node, callback = std::move(callback)](float dt) {
    KeepAlive keep(node);
    callback(dt);
  };
}

// Children visited from a copy, so that callbacks changing the tree (a child's onExit removing a
// sibling) never invalidate the walk. Enter, exit and clean-up use it; a level object leaving
// during play has only a few children, whose copy stays on the stack.
template <typename Visit>
void forEachOfCopy(const std::vector<Ptr<Node>>& children, Visit visit) {
  constexpr size_t kOnStack = 8;
  const size_t count = children.size();
  if (count <= kOnStack) {
    std::array<Ptr<Node>, kOnStack> copy;
    for (size_t i = 0; i < count; ++i) copy[i] = children[i];
    for (size_t i = 0; i < count; ++i) visit(copy[i].get());
    return;
  }
  const std::vector<Ptr<Node>> copy = children;
  for (const Ptr<Node>& child : copy) visit(child.get());
}

}  // namespace

Node::Node() = default;

Node::~Node() {
  // Whatever still refers to this node by address forgets it now.
  Director* director = Director::getInstance();
  director->getActionManager()->forgetTarget(this);
  director->getScheduler()->unscheduleAllForTarget(this);
  NotificationCenter::getInstance()->removeAllObservers(this);
  for (const Ptr<Node>& child : children_) child->parent_ = nullptr;
}

// --- placement ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchor_ = anchor;
  transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  transformChanged();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformChanged();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transformChanged();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformChanged();
}

// --- tree --------------------------------------------------------------------------------

void Node::setZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    zOrder_ = z;
  }
}

void Node::addChild(Ptr<Node> child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Ptr<Node> child, int zOrder) {
  addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Ptr<Node> child, int zOrder, int tag) {
  if (!child || child == this) {
    logWarning("Node", "no child to add");
    return;
  }
  if (child->parent_) {
    logWarning("Node", "the child already has a parent; ignored");
    return;
  }
  insertChild(child, zOrder, tag);
  if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder, int tag) {
  // A child added at or above the last child's z goes to the end of the draw order already.
  if (!children_.empty() && zOrder < children_.back()->zOrder_) childrenDirty_ = true;
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival_++;
  child->parent_ = this;
  children_.emplace_back(child);
}

Node* Node::getChildByTag(int tag) const {
  for (const Ptr<Node>& child : children_)
    if (child->tag_ == tag) return child.get();
  return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  Ptr<Node> keep(child);  // alive until it has left the tree completely
  if (running_ && child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // The child's exit may already have taken it out (it removed itself); look it up again.
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const Ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  child->parent_ = nullptr;
  children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    logDebug("Node", "no child with tag %d", tag);
  }
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Ptr<Node>> removed;
  removed.swap(children_);
  for (const Ptr<Node>& child : removed) {
    // An earlier child's exit may have taken this one away already (and run its exit).
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
  }
  childrenDirty_ = false;
  // `removed` releases the children here, after the list is consistent again.
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  child->zOrder_ = zOrder;
  child->arrival_ = nextArrival_++;  // a reordered child goes after its new equals
  childrenDirty_ = true;
}

void Node::sortAllChildren() {
  if (!childrenDirty_) return;
  // Keys (z, arrival) are unique, so an unstable sort gives the stable order without allocating.
  std::sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

namespace {

int depthOf(const Node* node) {
  int depth = 0;
  for (; node->getParent(); node = node->getParent()) ++depth;
  return depth;
}

}  // namespace

bool Node::isDrawnBefore(const Node* a, const Node* b) {
  if (!a || !b || a == b) return false;
  int depthA = depthOf(a), depthB = depthOf(b);
  const Node* x = a;
  const Node* y = b;
  // A node draws itself after its children below z 0 and before the others.
  for (; depthA > depthB; --depthA) {
    if (x->parent_ == y) return x->zOrder_ < 0;
    x = x->parent_;
  }
  for (; depthB > depthA; --depthB) {
    if (y->parent_ == x) return y->zOrder_ >= 0;
    y = y->parent_;
  }
  while (x->parent_ != y->parent_) {
    x = x->parent_;
    y = y->parent_;
  }
  if (!x->parent_) return false;  // two trees
  return x->zOrder_ != y->zOrder_ ? x->zOrder_ < y->zOrder_ : x->arrival_ < y->arrival_;
}

// --- lifecycle ---------------------------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  forEachOfCopy(children_, [this](Node* child) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  });
  resume();
}

void Node::onExit() {
  // A node outside the running scene does not tick or animate.
  pause();
  running_ = false;
  forEachOfCopy(children_, [this](Node* child) {
    if (child->parent_ == this && child->running_) child->onExit();
  });
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  forEachOfCopy(children_, [](Node* child) { child->cleanup(); });
}

Scene* Node::getScene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- schedules ---------------------------------------------------------------------------

void Node::scheduleUpdate() {
  // One call a frame for most nodes: no second function wrapper in the way.
  scheduler()->schedule(
      this, kUpdateKey,
      [this](float dt) {
        KeepAlive keep(this);
        update(dt);
      },
      0, Scheduler::kRepeatForever, 0, !running_);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float dt) { (void)dt; }

void Node::schedule(ScheduleCallback callback, const std::string& key) {
  schedule(std::move(callback), 0, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  if (!callback) return;
  scheduler()->schedule(this, key, keepingAlive(this, std::move(callback)), interval, repeat, delay,
                        !running_);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
  schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// --- actions -----------------------------------------------------------------------------

Action* Node::runAction(Ptr<Action> action) {
  if (!action) return nullptr;
  actionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
  return actionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::getNumberOfRunningActions() const {
  return actionManager()->getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::pause() {
  scheduler()->pauseTarget(this);
  actionManager()->pauseTarget(this);
}

void Node::resume() {
  scheduler()->resumeTarget(this);
  actionManager()->resumeTarget(this);
}

// --- transforms --------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
  // parent ← translate(position) · rotate(clockwise) · scale · translate(−anchor); with the
  // anchor ignored for position, the position names the corner and the pivot stays the anchor.
  const Vec2 anchor = getAnchorPointInPoints();
  float px = position_.x, py = position_.y;
  if (ignoreAnchor_) {
    px += anchor.x;
    py += anchor.y;
  }
  float c = 1, s = 0;
  if (rotation_ != 0) {
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    c = std::cos(radians);
    s = std::sin(radians);
  }
  AffineTransform t;
  t.a = c * scaleX_;
  t.b = -s * scaleX_;
  t.c = s * scaleY_;
  t.d = c * scaleY_;
  t.tx = px - (t.a * anchor.x + t.c * anchor.y);
  t.ty = py - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- drawing -----------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
  if (!visible_) return;
  sortAllChildren();
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  const uint8_t displayed = multiplyBytes(opacity_, parentOpacity);
  const uint8_t forChildren = cascadeOpacity_ ? displayed : 255;
  Rect window;
  const bool culls = windowInOwnSpace(toWorld, window);
  auto visitChild = [&](Node* child) {
    if (culls && child->isDrawnOutside(window)) return;
    child->visit(queue, toWorld, forChildren);
  };

  size_t i = 0;
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) visitChild(children_[i].get());
  draw(queue, toWorld, displayed);
  for (; i < children_.size(); ++i) visitChild(children_[i].get());
}

void Node::transformChanged() {
  drawBoundsChanged();
  onTransformChanged();
}

bool Node::windowInOwnSpace(const AffineTransform& toWorld, Rect& window) const {
  // Only worth its inverse where many children may lie off screen (a long strip of tiles).
  if (children_.size() < kCullingChildren) return false;
  const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  // A margin around the window: a child is skipped only when it lies clearly outside, so that
  // rounding here never skips one that its own draw() would have queued.
  const Size& size = Director::getInstance()->getWinSize();
  constexpr float kMargin = 2;
  window = toWorld.inverse().apply(
      Rect(-kMargin, -kMargin, size.width + 2 * kMargin, size.height + 2 * kMargin));
  return true;
}

bool Node::isDrawnOutside(const Rect& parentWindow) const {
  if (!children_.empty()) return false;  // its children may draw anywhere
  if (boundsState_ == BoundsState::Unknown) {
    Rect local;
    if (getDrawBounds(local)) {
      boundsInParent_ = getNodeToParentTransform().apply(local);
      boundsState_ = BoundsState::Known;
    } else {
      boundsState_ = BoundsState::Unbounded;
    }
  }
  return boundsState_ == BoundsState::Known && !boundsInParent_.intersectsRect(parentWindow);
}

void Node::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  (void)queue, (void)nodeToWorld, (void)opacity;
}

}  // namespace engine
