// SimpleShopScene: the goods shop opened from the main menu and the heart counter; it sells the
// same goods as the shop before a level and its back button returns to where it was opened.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SimpleShopScene : public engine::Layer {
 public:
  static constexpr int kBackButtonTag = 1;

  static engine::Ptr<engine::Scene> scene();
  bool init();

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void backClick(engine::Ref* sender);
};
