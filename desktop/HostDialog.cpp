/*
 * Builds a modal dialog out of engine nodes and delivers one answer from it. The constructor lays
 * out the dimmed layer, panel and buttons, then turns touch on. A press is remembered in pressed_,
 * and a release on the same button goes to choose(), which cancel() uses too. choose() and
 * onExit() share answered_, so a button's action and onDismissed_ can't both run.
 */
#include "desktop/HostDialog.h"

#include "desktop/OverlayStyle.h"
#include "engine/core/Director.h"
#include "engine/scene/TextLabel.h"

namespace desktop {

using engine::ColorLayer;
using engine::Ptr;
using engine::Size;
using engine::TextLabel;
using engine::Vec2;

Ptr<HostDialog> HostDialog::create(const std::string& title, const std::string& message,
                                   std::vector<Button> buttons, std::function<void()> onDismissed) {
  // An empty list gets a lone OK button that only closes the dialog. At least one button is
  // needed, because the row width and cancel() subtract 1 from an unsigned count.
  if (buttons.empty()) buttons.push_back({"OK", {}});
  return engine::make<HostDialog>(title, message, std::move(buttons), std::move(onDismissed));
}

HostDialog::HostDialog(const std::string& title, const std::string& message,
                       std::vector<Button> buttons, std::function<void()> onDismissed)
    : buttons_(std::move(buttons)), onDismissed_(std::move(onDismissed)) {
  const Size window = engine::Director::getInstance()->getWinSize();
  setContentSize(window);
  const float s = overlay::scaleFor(window);

  addChild(ColorLayer::create(overlay::kDim, window.width, window.height), 0);

  const Size panelSize(300 * s, 150 * s);
  auto panel = ColorLayer::create(overlay::kPanel, panelSize.width, panelSize.height);
  panel->setPosition((window.width - panelSize.width) / 2, (window.height - panelSize.height) / 2);
  addChild(panel, 1);

  auto titleLabel = TextLabel::create(title, overlay::kFont, 18 * s);
  titleLabel->setColor(overlay::kText);
  titleLabel->setPosition(panelSize.width / 2, panelSize.height - 26 * s);
  panel->addChild(titleLabel, 1);

  auto messageLabel = TextLabel::create(message, overlay::kFont, 13 * s, Size(270 * s, 44 * s),
                                        engine::TextHAlign::Center, engine::TextVAlign::Center);
  messageLabel->setColor(overlay::kMutedText);
  messageLabel->setPosition(panelSize.width / 2, panelSize.height - 70 * s);
  panel->addChild(messageLabel, 1);

  const Size buttonSize(110 * s, 34 * s);
  const float gap = 20 * s;
  // Two buttons at scale 1 take 2 * 110 + 20 = 240, so the row starts at (300 - 240) / 2 = 30 and
  // the second button at 160.
  const float rowWidth = buttons_.size() * buttonSize.width + (buttons_.size() - 1) * gap;
  float x = (panelSize.width - rowWidth) / 2;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // A lone button keeps the main colour even though it is also the last.
    const bool last = i + 1 == buttons_.size() && buttons_.size() > 1;
    auto button = ColorLayer::create(last ? overlay::kButtonSecondary : overlay::kButton,
                                     buttonSize.width, buttonSize.height);
    button->setPosition(x, 16 * s);
    auto label = TextLabel::create(buttons_[i].label, overlay::kFont, 15 * s);
    label->setColor(overlay::kText);
    label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button->addChild(label, 1);
    panel->addChild(button, 1);
    buttonNodes_.push_back(button.get());
    x += buttonSize.width + gap;
  }

  setTouchPriority(overlay::kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

engine::Rect HostDialog::buttonWorldRect(size_t index) const {
  const ColorLayer* button = buttonNodes_.at(index);
  // The bounding box is in the panel's space, so the parent's transform takes it to world
  // coordinates, not the button's own.
  return button->getParent()->getNodeToWorldTransform().apply(button->getBoundingBox());
}

int HostDialog::buttonAt(const Vec2& worldPoint) const {
  for (size_t i = 0; i < buttonNodes_.size(); ++i) {
    if (buttonWorldRect(i).containsPoint(worldPoint)) return static_cast<int>(i);
  }
  return -1;
}

bool HostDialog::onTouchBegan(engine::Touch* touch) {
  pressed_ = buttonAt(touch->getLocation());
  return true;  // modal: the game sees no touch while the dialog is up
}

void HostDialog::onTouchEnded(engine::Touch* touch) {
  const int released = buttonAt(touch->getLocation());
  // A miss is -1, so the first test stops a press and release that both missed from counting as a
  // match.
  if (released >= 0 && released == pressed_) choose(static_cast<size_t>(released));
  pressed_ = -1;
}

void HostDialog::choose(size_t index) {
  if (answered_ || index >= buttons_.size()) return;
  // Set before removeFromParent(), since leaving the scene runs onExit(), which would otherwise
  // report a dismissal as well.
  answered_ = true;
  // The parent may hold the last reference; this one keeps the dialog alive until the action
  // returns.
  const Ptr<HostDialog> keepAlive(this);
  const std::function<void()> action = buttons_[index].action;
  removeFromParent();
  if (action) action();
}

void HostDialog::forgetAnswers() {
  // The dialog stays up and its buttons still close it, but nobody is called.
  for (Button& button : buttons_) button.action = nullptr;
  onDismissed_ = nullptr;
}

void HostDialog::onExit() {
  Layer::onExit();
  if (!answered_) {
    answered_ = true;
    if (onDismissed_) onDismissed_();
  }
}

}  // namespace desktop
