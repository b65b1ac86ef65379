/*
 * Cycles through a list of menu items, with only the current one attached as a child. Index
 * changes go through setSelectedIndex to showSelected, which swaps the child and takes over its
 * size. The items_ list holds all sub-items, so a detached one can come back later.
 */
#include "engine/scene/ToggleButton.h"

#include "engine/base/Log.h"

namespace engine {

Ptr<ToggleButton> ToggleButton::create(MenuCallback callback,
                                       std::initializer_list<Ptr<MenuItem>> items) {
  return make<ToggleButton>(std::move(callback), items);
}

ToggleButton::ToggleButton(MenuCallback callback, std::initializer_list<Ptr<MenuItem>> items)
    : MenuItem(std::move(callback)) {
  for (MenuItem* item : items) addSubItem(item);
}

void ToggleButton::addSubItem(Ptr<MenuItem> item) {
  if (!item) {
    logWarning("ToggleButton", "null sub-item left out");
    return;
  }
  // setEnabled reaches only items already in the list, so a late one takes the current state here.
  item->setEnabled(isEnabled());
  items_.emplace_back(item);
  // Later items stay detached until the index reaches them.
  if (items_.size() == 1) showSelected();
}

void ToggleButton::setSelectedIndex(size_t index) {
  if (index >= items_.size()) {
    logWarning("ToggleButton", "index %zu past the %zu sub-items; ignored", index, items_.size());
    return;
  }
  selectedIndex_ = index;
  showSelected();
}

MenuItem* ToggleButton::getSelectedItem() const {
  return selectedIndex_ < items_.size() ? items_[selectedIndex_].get() : nullptr;
}

void ToggleButton::showSelected() {
  MenuItem* item = getSelectedItem();
  // Nothing to swap, as when a single-item toggle steps from 0 to (0 + 1) % 1 = 0.
  if (shown_.get() == item) return;
  if (shown_) {
    // Unselected before it leaves, so it does not come back still looking pressed.
    shown_->unselected();
    removeChild(shown_, false);
  }
  shown_ = item;
  if (!item) return;
  const Size size = item->getContentSize();
  setContentSize(size);
  // Bottom-left corner at the toggle's origin, whatever the sub-item's anchor.
  item->setPosition(item->isIgnoreAnchorPointForPosition() ? Vec2()
                                                           : item->getAnchorPointInPoints());
  addChild(item, 0);
  if (isSelected()) item->selected();
}

void ToggleButton::activate() {
  if (!isEnabled()) return;
  // Wraps round: with three items, index 2 goes to 3 % 3 = 0. The empty check avoids a modulo by
  // zero.
  if (!items_.empty()) setSelectedIndex((selectedIndex_ + 1) % items_.size());
  MenuItem::activate();
}

void ToggleButton::selected() {
  MenuItem::selected();
  if (shown_) shown_->selected();
}

void ToggleButton::unselected() {
  MenuItem::unselected();
  if (shown_) shown_->unselected();
}

void ToggleButton::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (auto& item : items_) item->setEnabled(enabled);
}

}  // namespace engine
