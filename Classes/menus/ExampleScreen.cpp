/*
 * Builds a small screen and shows how it freezes and thaws around a popup. The constructor creates
 * the runner and the menu, onEnter starts the tick, and both the pause button and the back key go
 * through openPause. Children are found again by the tags they were added with.
 */
#include "menus/ExampleScreen.h"

#include "engine/actions/Actions.h"
#include "engine/core/TouchPriority.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

using engine::Color4B;
using engine::Ptr;

namespace {

Ptr<engine::MenuItem> button(engine::Vec2 at, engine::MenuCallback callback) {
  auto item = engine::MenuItem::create(std::move(callback));
  item->setContentSize(ExampleScreen::kButtonSize);
  item->setPosition(at);
  return item;
}

}  // namespace

Ptr<engine::Scene> ExampleScreen::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<ExampleScreen>(), 0, kLayerTag);
  return scene;
}

ExampleScreen::ExampleScreen() {
  auto runner = engine::ColorLayer::create(Color4B{200, 80, 40, 255}, 20, 20);
  addChild(runner, 0, kRunnerTag);

  auto menu = engine::Menu::create(
      {button(kPauseButton, [this](engine::Ref*) { openPause(); }),
       button(kMoveButton, [this](engine::Ref*) {
         getChildByTag(kRunnerTag)->runAction(engine::MoveBy::create(1.0f, {100, 0}));
       })});
  addChild(menu, 1, kMenuTag);

  setTouchPriority(engine::TouchPriority::kPlayLayer);
  setTouchEnabled(true);
  setKeypadEnabled(true);
}

void ExampleScreen::onEnter() {
  Layer::onEnter();
  schedule([this](float dt) { tick(dt); }, "ExampleScreen::tick");
}

bool ExampleScreen::onTouchBegan(engine::Touch*) {
  ++jumps_;
  return true;
}

void ExampleScreen::keyBackClicked() {
  ++backPresses_;
  openPause();
}

void ExampleScreen::tick(float) { ++ticks_; }

engine::Popup* ExampleScreen::pausePopup() const {
  return dynamic_cast<engine::Popup*>(getChildByTag(kPopupTag));
}

void ExampleScreen::openPause() {
  // The popup's presence under its tag is the open flag, so a second back press cannot stack
  // another panel.
  if (pausePopup()) return;
  // The screen's tick and actions stop while the panel is up.
  pause();
  // The move runs on the runner itself, so the runner is paused apart from the screen.
  getChildByTag(kRunnerTag)->pause();
  auto popup = engine::Popup::create(Color4B{0, 0, 0, 160});
  // The button belongs to the popup, so it captures a plain pointer; an owning one would make the
  // popup keep itself alive.
  popup->getMenu()->addChild(
      button(kResumeButton, [p = popup.get()](engine::Ref*) { p->close(); }));
  popup->setClosesOnBack(true);
  // Both pauses are undone here, so the resume button and the back key restore the same things.
  popup->setOnClose([this] {
    resume();
    getChildByTag(kRunnerTag)->resume();
  });
  addChild(popup, 200, kPopupTag);
}
