#include "shop/SimpleShopScene.h"

#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GoodsListLayer.h"
#include "shop/ShopSceneParts.h"

engine::Ptr<engine::Scene> SimpleShopScene::scene() {
  engine::Ptr<SimpleShopScene> layer = engine::make<SimpleShopScene>();
  layer->init();
  return ShopSceneParts::sceneWith(layer, PAGE_SIMPLE_SHOP);
}

bool SimpleShopScene::init() {
  setKeypadEnabled(true);
  ShopSceneParts::addBackground(this);
  engine::Menu* menu =
      ShopSceneParts::addMenu(this, ShopSceneParts::kMenuZOrder, GoodsListLayer::kSceneMenuTag);
  menu->addChild(
      MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png", {-210, 136},
                                         ANCHOR_CENTER, &SimpleShopScene::backClick, this),
      0, kBackButtonTag);
  // The heart counter's plus button would open this very shop: it has none here.
  ShopSceneParts::addWidgets(this, false, GoodsListLayer::kGameCoinTag);
  ShopSceneParts::addGoodsList(this, GetPointbyAndroidX(80));
  return true;
}

void SimpleShopScene::onEnter() {
  engine::Layer::onEnter();
  ShopSceneParts::scaleToWindow(this);
}

void SimpleShopScene::onExit() {
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

void SimpleShopScene::keyBackClicked() { backClick(nullptr); }

void SimpleShopScene::backClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopSceneParts::kClick);
  PageUtils::jumpPrevPage();
}
