#include "engine/scene/MenuItem.h"

#include "engine/base/KeepAlive.h"

namespace engine {

Ptr<MenuItem> MenuItem::create(MenuCallback callback) {
  return make<MenuItem>(std::move(callback));
}

MenuItem::MenuItem(MenuCallback callback) : callback_(std::move(callback)) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  KeepAlive keepAlive(this);
  // A copy, so a callback that replaces this item's callback does not destroy the running one.
  MenuCallback callback = callback_;
  callback(this);
}

}  // namespace engine
