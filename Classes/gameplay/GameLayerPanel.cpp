/*
 * Builds the pieces that GameLayer's pause, help and result panels are put together from: shades,
 * menus, delayed reveals and buttons with localized pictures.
 */
#include "gameplay/GameLayerPanel.h"

#include <string>
#include <utility>

#include "engine/actions/Actions.h"
#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"

namespace game_panel {

engine::Ptr<engine::Popup> backdrop(const engine::Color4B& color) {
  return engine::Popup::create(color);
}

engine::Ptr<engine::Menu> menu(int priority) {
  engine::Ptr<engine::Menu> m = engine::Menu::create();
  m->setTouchPriority(priority);
  return m;
}

// The node is hidden at once, so it can be added to the scene right afterwards without showing
// early.
void revealAfter(engine::Node* node, float seconds) {
  node->setVisible(false);
  node->runAction(
      engine::Sequence::create({engine::DelayTime::create(seconds), engine::Show::create()}));
}

engine::Ptr<engine::SpriteButton> localizedButton(const char* key, const engine::Vec2& at,
                                                  engine::MenuCallback callback) {
  const std::string normal = UserOptions::getLocalizationByKey(key);
  // For "BTN_BACK" the pressed picture is looked up under "BTN_BACK_DOWN".
  const std::string pressed = UserOptions::getLocalizationByKey(std::string(key) + "_DOWN");
  return MyObjects::menuItemSpriteFromFile(normal, pressed, at, ANCHOR_CENTER, std::move(callback));
}

}  // namespace game_panel
