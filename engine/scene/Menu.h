// Menu: a layer that turns touches into presses of its MenuItem children.
//
// Placement: like every layer, a menu is window-sized and placed by its bottom-left corner
// (ignore-anchor), and it starts at position (0, 0). Its items are positioned relative to the
// menu's origin, so an item centred at (−25, −25) in a menu at (0, 0) has its centre 25 points
// left of and below the window's bottom-left corner, and in a menu placed at (W / 2, H / 2) it
// sits 25 points left of and below the window's centre.
//
// Touches: registered at TouchDispatcher::kMenuPriority (−128), ahead of ordinary layers, and
// swallowing. A touch is claimed only when it lands on an enabled, visible item (hit-tested by
// the item's bounding box in the menu's space) while the menu is enabled and it and all its
// ancestors are visible; otherwise it passes on to later handlers. One touch at a time: the item
// it began on is selected while the touch stays on it and fires when the touch ends on it; a touch
// that ends elsewhere, or is cancelled, fires nothing, and so does one whose menu was disabled
// meanwhile. setEnabled(false) claims nothing;
// setTouchEnabled(false) takes the menu out of dispatch, and an owner (such as a scroll view) may
// then hand it touches by calling the handlers directly.
#pragma once

#include <initializer_list>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
 public:
  static Ptr<Menu> create();
  static Ptr<Menu> create(std::initializer_list<Ptr<MenuItem>> items);
  Menu();

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // The topmost enabled, visible item under the touch, or null.
  MenuItem* itemForTouch(const Touch* touch) const;
  // Whether a touch is being followed.
  bool isTracking() const { return trackedTouch_ != kNoTouch; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

  void onExit() override;

 private:
  static constexpr int kNoTouch = -1;
  // Whether the menu itself may take a touch now (enabled, and visible up to the root).
  bool acceptsTouches() const;
  void finishTouch(Touch* touch, bool mayFire);

  WeakPtr<MenuItem> pressed_;  // the item the tracked touch began on
  int trackedTouch_ = kNoTouch;
  bool enabled_ = true;
};

}  // namespace engine
