/*
 * Shows the coin shop: scene() builds the layer and wraps it as the coin shop page, and init()
 * adds the background, the back button and the pack list. The on-screen button and the back key
 * both end in goBack(), which leaves through the page history. Buying is handled by the list.
 */
#include "shop/CoinShopScene.h"

#include "engine/base/Log.h"
#include "host/PayResult.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/CoinListLayer.h"
#include "shop/ShopCommon.h"

engine::Ptr<engine::Scene> CoinShopScene::scene() {
  engine::Ptr<CoinShopScene> layer = engine::make<CoinShopScene>();
  layer->init();
  return ShopCommon::sceneWith(layer, PAGE_COIN_SHOP);
}

bool CoinShopScene::init() {
  setKeypadEnabled(true);
  // A purchase still pending stays so: the store may report on it after the player came back.
  ShopCommon::addBackground(this);
  engine::Menu* menu = ShopCommon::addMenu(this, 1, engine::Node::kInvalidTag);
  menu->addChild(
      MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png", {-210, 130},
                                         ANCHOR_CENTER, &CoinShopScene::goBack, this),
      0, kBackButtonTag);
  // A missing list is logged and the screen still opens, so the player keeps the back button.
  if (engine::Ptr<CoinListLayer> list = CoinListLayer::create()) {
    list->setPosition(
        engine::Vec2(GetPointbyAndroidX(150), GraphicUtils::relativePoint({160, 10}).y));
    list->limitViewTop(GraphicUtils::relativePoint({0, ShopCommon::kCoinListTop}).y);
    list->openViewToTheLeft();
    addChild(list, kListZOrder);
  } else {
    engine::logError("CoinShopScene", "no coin list on this screen");
  }
  ShopCommon::scaleToWindow(this);
  return true;
}

void CoinShopScene::onExit() {
  // Pairs with the switch-on in init(), so the layer stops taking the back key once it leaves the
  // stage.
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

// goBack() ignores its sender, so null will do.
void CoinShopScene::keyBackClicked() { goBack(nullptr); }

void CoinShopScene::goBack(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  // From history 904, 906 this returns to 904; with no earlier page it goes to the main page.
  PageUtils::jumpPrevPage();
}
