#include "engine/scene/Menu.h"

#include "engine/base/KeepAlive.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

Ptr<Menu> Menu::create() { return make<Menu>(); }

Ptr<Menu> Menu::create(std::initializer_list<Ptr<MenuItem>> items) {
  Ptr<Menu> menu = make<Menu>();
  for (MenuItem* item : items)
    if (item) menu->addChild(item);
  return menu;
}

Menu::Menu() {
  setPosition(Vec2(0, 0));
  setTouchPriority(TouchDispatcher::kMenuPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

bool Menu::acceptsTouches() const {
  if (!enabled_) return false;
  for (const Node* node = this; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
  // A menu squashed to nothing (a panel that pops up from scale 0) covers no point of the window;
  // its inverse transform would otherwise fall back to the identity and find items anyway.
  const AffineTransform toWorld = getNodeToWorldTransform();
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return nullptr;
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  // Last in draw order is on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->getBoundingBox().containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (isTracking() || !acceptsTouches()) return false;
  sortAllChildren();
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  trackedTouch_ = touch->getId();
  pressed_ = item;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (touch->getId() != trackedTouch_) return;
  MenuItem* pressed = pressed_.get();
  if (!pressed) return;
  const bool onItem = itemForTouch(touch) == pressed;
  if (onItem && !pressed->isSelected())
    pressed->selected();
  else if (!onItem && pressed->isSelected())
    pressed->unselected();
}

void Menu::onTouchEnded(Touch* touch) { finishTouch(touch, true); }

void Menu::onTouchCancelled(Touch* touch) { finishTouch(touch, false); }

void Menu::finishTouch(Touch* touch, bool mayFire) {
  if (touch->getId() != trackedTouch_) return;
  trackedTouch_ = kNoTouch;
  Ptr<MenuItem> pressed = pressed_.lock();
  pressed_ = nullptr;
  if (!pressed) return;
  const bool fire = mayFire && enabled_ && itemForTouch(touch) == pressed.get();
  if (pressed->isSelected()) pressed->unselected();
  if (fire) {
    KeepAlive keepAlive(this);  // the callback may remove this menu or replace the scene
    pressed->activate();
  }
}

void Menu::onExit() {
  // The dispatcher forgets us on exit, so the touch in flight would never end here.
  if (Ptr<MenuItem> pressed = pressed_.lock(); pressed && pressed->isSelected())
    pressed->unselected();
  pressed_ = nullptr;
  trackedTouch_ = kNoTouch;
  Layer::onExit();
}

}  // namespace engine
