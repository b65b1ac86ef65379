/*
 * Supplies the building blocks the shop scenes call from their init(): scene wrapper, backdrop,
 * menu, buttons, currency widgets and goods list, plus the Facebook button's behaviour. It keeps
 * no state of its own. Nodes are handed to the layer or menu passed in, and the plain pointers
 * returned are borrowed from that parent.
 */
#include "shop/ShopCommon.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/FBDelegate.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"
#include "shop/GoodsListLayer.h"

namespace {

engine::Size window() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

engine::Ptr<engine::Scene> ShopCommon::sceneWith(engine::Layer* layer, int page) {
  engine::Ptr<engine::Scene> scene = engine::Scene::create();
  // A null layer yields an empty scene.
  if (layer) scene->addChild(layer, 0, page);
  return scene;
}

void ShopCommon::addBackground(engine::Node* layer) {
  const engine::Size size = window();
  layer->addChild(
      MyObjects::spriteFromFile("back.png", {size.width / 2, size.height / 2}, ANCHOR_CENTER), 0);
}

engine::Menu* ShopCommon::addMenu(engine::Node* layer, int zOrder, int tag) {
  const engine::Size size = window();
  engine::Ptr<engine::Menu> menu = engine::Menu::create();
  // Button offsets count from here: on the 480 × 320 design the centre is (240, 160), so an offset
  // of {180, 86} means (420, 246).
  menu->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  layer->addChild(menu, zOrder, tag);
  return menu.get();
}

engine::SpriteButton* ShopCommon::addButton(engine::Menu* menu, const std::string& normal,
                                            const std::string& pressed, const engine::Vec2& offset,
                                            int tag, engine::MenuCallback callback) {
  engine::Ptr<engine::SpriteButton> button = MyObjects::menuItemSpriteFromFile(
      normal, pressed, offset, ANCHOR_CENTER, std::move(callback));
  menu->addChild(button, 0, tag);
  return button.get();
}

void ShopCommon::addWidgets(engine::Node* layer, bool heartCounterWithButton, int heartCounterTag) {
  const engine::Vec2 heartsAt = GraphicUtils::relativePoint({270, 296});
  layer->addChild(heartCounterWithButton ? GameCoin::sharedGameCoin(heartsAt)
                                         : GameCoin::sharedGameCoinWithoutButton(heartsAt),
                  kWidgetZOrder, heartCounterTag);
  layer->addChild(GoldBar::sharedGoldBar(GraphicUtils::relativePoint({117, 24})), kWidgetZOrder,
                  GoodsListLayer::kGoldBarTag);
}

void ShopCommon::addGoodsList(engine::Node* layer, float x) {
  engine::Ptr<GoodsListLayer> list = GoodsListLayer::create();
  // Without a list the screen is still built, only with nothing to sell.
  if (!list) {
    engine::logError("ShopScene", "no goods list on this screen");
    return;
  }
  // The position must be set before the two calls below, which work from it. On the design size
  // limitViewTop() cuts the view to at most 262 - 50 = 212 high; openViewToTheLeft() then moves
  // the list to x 0 and shifts the bars right by the old x, so they stay in place.
  list->setPosition(engine::Vec2(x, GraphicUtils::relativePoint({160, 50}).y));
  list->limitViewTop(GraphicUtils::relativePoint({0, kGoodsListTop}).y);
  list->openViewToTheLeft();
  layer->addChild(list, kListZOrder, GoodsListLayer::kListTag);
}

float ShopCommon::goodsListX() {
  const float height = window().height;
  // The steps include their upper bound: a window 480 high gives 42, 600 gives 50 and 601 gives
  // 55, each then converted from design to window units.
  return GetPointbyAndroidX(height <= 480 ? 42 : height <= 600 ? 50 : 55);
}

void ShopCommon::scaleToWindow(engine::Node* layer) {
  layer->setScale(ScreenMetrics::FACTOR_X, ScreenMetrics::FACTOR);
}

engine::Node* ShopCommon::addFacebookButton(engine::Menu* menu, engine::MenuCallback callback) {
  engine::SpriteButton* button = addButton(menu, "shop-facebook.png", "shop-facebookdown.png",
                                           {-204, 135}, 0, std::move(callback));
  // The badge's place is in the button's own coordinates, so it moves with the button.
  engine::Ptr<engine::Sprite> badge =
      MyObjects::spriteFromFile("letter.png", {35, 35}, ANCHOR_CENTER);
  button->addChild(badge, 1);
  return badge.get();
}

void ShopCommon::openFacebook() {
  SoundUtils::playEffect(kClick);
  if (FBDelegate::isLogedin())
    FBDelegate::showInbox();
  else
    FBDelegate::login();
}

void ShopCommon::showLoginBadge(engine::Node* badge) {
  // Called on every tick by the scenes with a badge, so a log-in or log-out shows without any
  // notification.
  if (badge) badge->setVisible(FBDelegate::isLogedin());
}
