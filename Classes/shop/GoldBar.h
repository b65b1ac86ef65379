// GoldBar: the gold widget. The coin picture with the player's gold on it and a plus button that
// opens the coin shop. It reads the gold from the player record every frame; a new widget is made
// by every call of the factory.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

class GoldBar : public engine::Node {
 public:
  // A new widget at the position; it starts its per-frame update.
  static engine::Ptr<GoldBar> sharedGoldBar(const engine::Vec2& position);

  void tick(float dt);
  // The plus button: the coin shop.
  void goCoinShop(engine::Ref* sender);
  // Switch the menu off or on.
  void disabled();
  void enabled();

  engine::TextLabel* goldLabel() const;
  engine::Menu* buttonMenu() const;

 private:
  void initObjects();
};
