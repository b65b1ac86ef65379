// HostDialog: a modal confirmation over the game — a dimmed window, a panel with a title, a line
// of text and a row of buttons (the store's "Buy / Cancel", the quit "Yes / No").
//
// While it is up it claims every touch before the game's menus. A button fires when a touch that
// began on it ends on it; the dialog removes itself first, then calls the button's action. When the
// dialog leaves the scene without a choice (the scene was replaced under it) `onDismissed` runs
// instead, so whoever waits for an answer always gets one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"

namespace desktop {

class HostDialog : public engine::Layer {
 public:
  struct Button {
    std::string label;
    std::function<void()> action;
  };

  static engine::Ptr<HostDialog> create(const std::string& title, const std::string& message,
                                        std::vector<Button> buttons,
                                        std::function<void()> onDismissed = {});

  HostDialog(const std::string& title, const std::string& message, std::vector<Button> buttons,
             std::function<void()> onDismissed);

  size_t buttonCount() const { return buttons_.size(); }
  const std::string& buttonLabel(size_t index) const { return buttons_[index].label; }
  // The button's rectangle in world (engine) coordinates, e.g. to tap it in a test.
  engine::Rect buttonWorldRect(size_t index) const;
  // Picks a button as a tap on it would. The last button is the "cancel" one (the back key).
  void choose(size_t index);
  void cancel() { choose(buttons_.size() - 1); }
  // Drops every action and the dismissal call, for when whoever waits for the answer goes away.
  void forgetAnswers();

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onExit() override;

 private:
  int buttonAt(const engine::Vec2& worldPoint) const;

  std::vector<Button> buttons_;
  std::vector<engine::ColorLayer*> buttonNodes_;  // children of the panel
  std::function<void()> onDismissed_;
  int pressed_ = -1;
  bool answered_ = false;
};

}  // namespace desktop
