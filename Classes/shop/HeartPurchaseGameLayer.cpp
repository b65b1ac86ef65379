// The level scene's member of the heart-purchase family: its dialog's heart counter has no plus
// button, its buy button opens the remembered level through the scene's own start, and its back
// button leaves the level as the panels' back button does.
#include "gameplay/GameLayer.h"
#include "shop/HeartPurchase.h"

bool GameLayer::hasEnoughGameCoin() {
  HeartPurchase::Dialog dialog;
  dialog.heartCounterWithButton = false;
  dialog.buy = [this](engine::Ref*) { buyHeart(); };
  dialog.back = [this](engine::Ref* sender) { backClick(sender); };
  return HeartPurchase::hasEnoughGameCoin(this, dialog);
}

void GameLayer::buyHeart() {
  HeartPurchase::buyHeart([this](int level) { startStage(level); });
}
