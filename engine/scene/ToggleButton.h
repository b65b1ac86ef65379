// ToggleButton: a menu item that shows one of its sub-items at a time and steps to the next one
// each time it is activated.
//
// The step happens before the callback runs, so the callback reads the new state through
// getSelectedIndex(). The shown sub-item is the button's only child among the sub-items (its
// bottom-left corner at the button's origin) and gives the button its content size; selection
// and enabling are passed on to the sub-items, so their pressed and disabled images show.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

class ToggleButton : public MenuItem {
 public:
  // Null sub-items are left out with a log line. Starts at index 0.
  static Ptr<ToggleButton> create(MenuCallback callback,
                                  std::initializer_list<Ptr<MenuItem>> items);
  ToggleButton(MenuCallback callback, std::initializer_list<Ptr<MenuItem>> items);

  void addSubItem(Ptr<MenuItem> item);
  const std::vector<Ptr<MenuItem>>& getSubItems() const { return items_; }
  size_t getSelectedIndex() const { return selectedIndex_; }
  // An index past the last sub-item is ignored (logged).
  void setSelectedIndex(size_t index);
  MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void showSelected();

  std::vector<Ptr<MenuItem>> items_;
  Ptr<MenuItem> shown_;
  size_t selectedIndex_ = 0;
};

}  // namespace engine
