// CoinShopScene: the coin pack shop, opened by the gold widget and by any purchase the gold
// does not cover. Building it forgets any purchase started on an earlier visit; its back button
// returns to where it was opened.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CoinShopScene : public engine::Layer {
 public:
  static constexpr int kBackButtonTag = 2;
  static constexpr int kListZOrder = 1;

  static engine::Ptr<engine::Scene> scene();
  bool init();

  void onExit() override;
  void keyBackClicked() override;

  void goBack(engine::Ref* sender);
};
