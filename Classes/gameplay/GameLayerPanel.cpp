#include "gameplay/GameLayerPanel.h"

namespace game_panel {

namespace {

class Backdrop : public engine::ColorLayer {
 public:
  explicit Backdrop(const engine::Color4B& color) : engine::ColorLayer(color) {
    setTouchPriority(kBackdropPriority);
    setTouchEnabled(true);
  }
  bool onTouchBegan(engine::Touch*) override { return true; }
};

}  // namespace

engine::Ptr<engine::ColorLayer> backdrop(const engine::Color4B& color) {
  return engine::make<Backdrop>(color);
}

engine::Ptr<engine::Menu> menu(int priority) {
  engine::Ptr<engine::Menu> m = engine::Menu::create();
  m->setTouchPriority(priority);
  return m;
}

}  // namespace game_panel
