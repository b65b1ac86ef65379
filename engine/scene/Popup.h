// Popup: a modal panel over a screen (a dialog, a pause panel, a list shown over the menu).
//
// While it is in the running scene and visible, a popup claims every touch before the menus and
// layers beneath it (its backdrop sits at TouchPriority::popup), and its own menu and every
// touch-enabled layer inside it are asked before that (TouchPriority::popupMenu), so only the
// popup's own buttons react, including layers added after it opened. A popup opened over another
// one goes one step further up the ladder. The back key goes to the topmost visible popup only: it
// closes the popup when the screen asked for that (setClosesOnBack), runs the popup's back action
// when one is set, and otherwise does nothing; the screen beneath never sees it.
//
// Building one: create it with an optional shade colour (the backdrop fills the window), add
// pictures to it, add buttons to getMenu(), and add the popup to the screen's layer. close()
// removes it; it is safe from one of its own buttons. When the scene is replaced with the popup
// open, it leaves with the scene: it stops taking touches and its close action does not run.
//
//   auto popup = engine::Popup::create(Color4B{0, 0, 0, 220});
//   popup->getMenu()->addChild(okButton);
//   popup->setClosesOnBack(true);
//   popup->setOnClose([this] { resume(); });
//   addChild(popup, 200, 800);
#pragma once

#include <functional>

#include "engine/core/TouchPriority.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"

namespace engine {

class Popup : public ColorLayer {
 public:
  // The z order of the popup's menu among its children: pictures added below it stay under
  // the buttons.
  static constexpr int kMenuZOrder = 1000;

  static Ptr<Popup> create(const Color4B& shade = Color4B{0, 0, 0, 0});
  explicit Popup(const Color4B& shade);
  ~Popup() override;

  // The popup's own menu, window-sized at (0, 0) like any menu.
  Menu* getMenu() const { return menu_.get(); }

  void setClosesOnBack(bool closes) { closesOnBack_ = closes; }
  bool closesOnBack() const { return closesOnBack_; }
  // Runs on the back key instead of closing (a pause panel's "resume").
  void setOnBack(std::function<void()> onBack) { onBack_ = std::move(onBack); }
  // Runs once when close() takes the popup away (not when the scene is replaced under it).
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

  // Removes the popup from its parent and runs the close action.
  void close();
  // Open (in the running scene) and visible up to the root: taking touches and the back key.
  bool isShowing() const;
  // The priority its menu and inner touch layers use while it is open (Layer applies it to every
  // touch layer inside, whenever it is added).
  int getMenuPriority() const { return TouchPriority::popupMenu(depth_); }
  // How many popups are open in the running scene.
  static int openCount();

  bool onTouchBegan(Touch* touch) override;
  void keyBackClicked() override;
  void onEnter() override;
  void onExit() override;

 private:
  Ptr<Menu> menu_;
  std::function<void()> onBack_;
  std::function<void()> onClose_;
  bool closesOnBack_ = false;
  bool open_ = false;
  int depth_ = 0;  // popups already open beneath this one
};

}  // namespace engine
