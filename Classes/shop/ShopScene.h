// ShopScene: the shop shown before every level. It sells the goods, shows hearts and gold, and
// its next button spends a heart (unless the pass runs) and starts the chosen level; the very
// first level of the story opens with a picture first. With no heart left the shortfall dialog
// offers the start for gold instead.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ShopScene : public engine::Layer {
 public:
  static constexpr int kFacebookButtonTag = 0;
  static constexpr int kBackButtonTag = 1;
  static constexpr int kNextButtonTag = 2;
  static constexpr int kOpeningTag = 100;
  static constexpr int kOpeningZOrder = 100;
  // How long the opening picture of the first level shows before the level starts.
  static constexpr float kOpeningSeconds = 3.0f;

  static engine::Ptr<engine::Scene> scene();
  bool init();

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void tick(float dt);
  void goFacebook(engine::Ref* sender);
  void goBack(engine::Ref* sender);
  void goNext(engine::Ref* sender);
  void start();

  // The shortfall dialog: true when a heart is left, otherwise the dialog opens.
  bool hasEnoughGameCoin();
  void buyHeart(engine::Ref* sender);
  void backClick(engine::Ref* sender);

 private:
  engine::Node* letter_ = nullptr;  // the badge on the Facebook button, a child of it
};
