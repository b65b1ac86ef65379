#include "gameplay/GameLayerPanel.h"

namespace game_panel {

engine::Ptr<engine::Popup> backdrop(const engine::Color4B& color) {
  return engine::Popup::create(color);
}

engine::Ptr<engine::Menu> menu(int priority) {
  engine::Ptr<engine::Menu> m = engine::Menu::create();
  m->setTouchPriority(priority);
  return m;
}

}  // namespace game_panel
