/*
 * Builds the standalone goods shop from the ShopCommon pieces: backdrop, menu with one back
 * button, currency widgets and goods list. It has no next button, Facebook badge or tick, so
 * nothing here starts a level or polls the host. The button and the back key both end in
 * backClick().
 */
#include "shop/SimpleShopScene.h"

#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GoodsListLayer.h"
#include "shop/ShopCommon.h"

engine::Ptr<engine::Scene> SimpleShopScene::scene() {
  engine::Ptr<SimpleShopScene> layer = engine::make<SimpleShopScene>();
  layer->init();
  return ShopCommon::sceneWith(layer, PAGE_SIMPLE_SHOP);
}

bool SimpleShopScene::init() {
  setKeypadEnabled(true);
  ShopCommon::addBackground(this);
  engine::Menu* menu =
      ShopCommon::addMenu(this, ShopCommon::kMenuZOrder, GoodsListLayer::kSceneMenuTag);
  menu->addChild(
      MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png", {-210, 136},
                                         ANCHOR_CENTER, &SimpleShopScene::backClick, this),
      0, kBackButtonTag);
  // The heart counter's plus button would open this very shop: it has none here.
  ShopCommon::addWidgets(this, false, GoodsListLayer::kGameCoinTag);
  // Further right than the 42 to 55 that goodsListX() gives the shop before a level.
  ShopCommon::addGoodsList(this, GetPointbyAndroidX(80));
  return true;
}

void SimpleShopScene::onEnter() {
  engine::Layer::onEnter();
  ShopCommon::scaleToWindow(this);
}

void SimpleShopScene::onExit() {
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

// A null sender is fine, as backClick() ignores it.
void SimpleShopScene::keyBackClicked() { backClick(nullptr); }

void SimpleShopScene::backClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  PageUtils::jumpPrevPage();
}
