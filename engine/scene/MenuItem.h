// MenuItem: a node a Menu can press.
//
// An item is enabled or not, selected while a touch that began on it stays on it, and activated
// when that touch ends on it; activation calls the callback with the item as the sender. Items are
// centred on their position by default (anchor 0.5, 0.5). The menu finds the item under a touch
// by its bounding box in the menu's space, so an item's content size is its touch area.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
 public:
  static Ptr<MenuItem> create(MenuCallback callback = {});
  explicit MenuItem(MenuCallback callback = {});

  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // The menu calls these as the touch arrives on / leaves the item.
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }

  // Runs the callback with this item as the sender, when enabled. The callback may remove the
  // item or replace the scene.
  virtual void activate();

  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

 private:
  MenuCallback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

}  // namespace engine
