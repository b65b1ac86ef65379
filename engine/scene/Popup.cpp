/*
 * Counts the popups that have entered and not yet left, and turns that count into a new popup's
 * touch priority. Touches and the back key are taken only while it runs with every ancestor
 * visible. Closing removes the node first, then runs the close action.
 */
#include "engine/scene/Popup.h"

#include "engine/base/KeepAlive.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

int& openPopups() {
  static int count = 0;
  return count;
}

}  // namespace

Ptr<Popup> Popup::create(const Color4B& shade) { return make<Popup>(shade); }

Popup::Popup(const Color4B& shade) : ColorLayer(shade), menu_(Menu::create()) {
  addChild(menu_, kMenuZOrder);
  setKeypadEnabled(true);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

Popup::~Popup() = default;

int Popup::openCount() { return openPopups(); }

void Popup::onEnter() {
  // Post-increment: the first popup gets depth 0, one opened over it 1.
  depth_ = openPopups()++;
  open_ = true;
  setTouchPriority(TouchPriority::popup(depth_));
  ColorLayer::onEnter();
}

void Popup::onExit() {
  ColorLayer::onExit();
  if (open_) {
    open_ = false;
    --openPopups();
  }
}

bool Popup::isShowing() const {
  if (!isRunning()) return false;
  for (const Node* node = this; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

bool Popup::onTouchBegan(Touch*) {
  // Modal: every touch that reaches the backdrop stops here.
  return isShowing();
}

void Popup::keyBackClicked() {
  if (!isShowing()) return;
  if (onBack_) {
    KeepAlive keep(this);
    // A copy, so the action may call setOnBack() while running.
    std::function<void()> onBack = onBack_;
    onBack();
  } else if (closesOnBack_) {
    close();
  }
}

void Popup::close() {
  if (!getParent()) return;
  KeepAlive keep(this);  // called from one of our own buttons: we outlive the callback
  // Taken out before removal, so a nested close() during onExit() cannot run it twice.
  std::function<void()> onClose = std::move(onClose_);
  onClose_ = nullptr;
  removeFromParent();
  if (onClose) onClose();
}

}  // namespace engine
