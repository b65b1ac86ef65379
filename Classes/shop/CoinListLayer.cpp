/*
 * Builds the scrolling list of coin packs and turns a press on a buy button into a purchase.
 * create() runs init(), which sets up the scroll view and then has addItems() lay out one bar per
 * pack. The pack index ties it together: it places the bar, picks the texts and becomes the
 * button's tag, which onPurchase() reads back for PayResult.
 */
#include "shop/CoinListLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/PayResult.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ParseUtils.h"
#include "shell/SoundUtils.h"
#include "shop/CoinPrice.h"

engine::Ptr<CoinListLayer> CoinListLayer::create() {
  engine::Ptr<CoinListLayer> list = engine::make<CoinListLayer>();
  if (!list->init()) return nullptr;
  return list;
}

bool CoinListLayer::init() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  // Taller windows show the first pack a little lower in the list.
  const float topBarY = GetPointbyAndroidY(window.height <= 480   ? 160
                                           : window.height <= 600 ? 120
                                                                  : 100);
  // The list must be set up before addItems() fills it; a failure here makes create() return null.
  if (!initList(engine::Size(window.width, window.height * 0.9f), window.width,
                GetPointbyAndroidX(100), topBarY, PayResult::kPackCount)) {
    engine::logError("CoinListLayer", "the scroll view could not be set up");
    return false;
  }
  addItems();
  return true;
}

void CoinListLayer::addItems() {
  for (int pack = 0; pack < PayResult::kPackCount; ++pack) {
    // Bars run downwards from 0: pack 2 sits at -2 * kBarSpacing.
    const engine::Vec2 at(0, -kBarSpacing * static_cast<float>(pack));
    engine::Sprite* packBar = addBar(at, pack);
    engine::Ptr<engine::Sprite> coins =
        MyObjects::spriteFromFile("c0.png", {43, 43}, ANCHOR_CENTER);
    coins->setScale(0.5f);
    packBar->addChild(coins);
    addLabel(packBar, getCoinDesc(pack), {150, 60}, kBlack);
    addLabel(packBar, ParseUtils::parseStringString(PayResult::goldOfPack(pack)), {160, 30}, kBlack,
             kGoldLabelTag);
    addCoinIcon(packBar, {120, 30}, kCoinIconTag);
    addLabel(packBar, getCoinPrice(pack), {250, 60}, kBlack, kPriceLabelTag);
    // The button is placed from `at`, not from the bar, so a change to one bar's position has to
    // go through `at` to keep the two together. The lambda holds a plain pointer to the list and
    // must not run after the list is gone.
    addBuyButton(engine::Vec2(at.x + 120, at.y - 20), 1.0f, pack,
                 [this](engine::Ref* sender) { onPurchase(sender); });
  }
  finishMenu();
}

void CoinListLayer::onPurchase(engine::Ref* sender) {
  SoundUtils::playEffect("se/button_click.mp3");
  // The tag can be read only from a Node; a null or other sender ends here, after the click has
  // sounded.
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  PayResult::startPurchase(button->getTag());
}

void CoinListLayer::finishPayment(bool success) { PayResult::finishPayment(success); }
