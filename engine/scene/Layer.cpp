#include "engine/scene/Layer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Popup.h"

namespace engine {
namespace {

TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }

}  // namespace

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() {
  // Normally gone since onExit; a layer destroyed some other way must not stay registered.
  if (registered_) dispatcher()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    unregisterFromTouchDispatcher();
  }
}

void Layer::setTouchPriority(int priority) {
  touchPriority_ = priority;
  if (registered_) dispatcher()->setPriority(this, dispatchPriority());
}

int Layer::dispatchPriority() const {
  // Inside an open popup every touch layer (its menu, a list, a currency widget) is asked before
  // the popup's backdrop, which claims everything that reaches it.
  for (const Node* node = getParent(); node; node = node->getParent()) {
    if (const auto* popup = dynamic_cast<const Popup*>(node))
      return std::min(touchPriority_, popup->getMenuPriority());
  }
  return touchPriority_;
}

void Layer::setSwallowsTouches(bool swallows) {
  swallowsTouches_ = swallows;
  if (registered_) dispatcher()->setSwallowsTouches(this, swallows);
}

bool Layer::onTouchBegan(Touch* touch) {
  (void)touch;
  return false;
}

void Layer::registerWithTouchDispatcher() {
  dispatcher()->addTargetedDelegate(this, dispatchPriority(), swallowsTouches_);
  registered_ = true;
}

void Layer::unregisterFromTouchDispatcher() {
  if (!registered_) return;
  dispatcher()->removeDelegate(this);
  registered_ = false;
}

void Layer::onEnter() {
  if (touchEnabled_) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  unregisterFromTouchDispatcher();
  Node::onExit();
}

}  // namespace engine
