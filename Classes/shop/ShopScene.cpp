/*
 * Runs the shop before a level, from choosing goods to jumping to the game page. goNext() is the
 * heart of it: it makes the screen inert, settles the heart, shows the opening picture where one
 * is due and ends in start(). When no heart is left the flow passes to the shortfall dialog, whose
 * callbacks buyHeart() and backClick() leave the screen by other ways. The challenge flag and the
 * stage come from UserOptions and decide both where back leads and whether the picture shows.
 */
#include "shop/ShopScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "host/FBDelegate.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GoodsListLayer.h"
#include "shop/HeartPurchase.h"
#include "shop/ShopCommon.h"

engine::Ptr<engine::Scene> ShopScene::scene() {
  engine::Ptr<ShopScene> layer = engine::make<ShopScene>();
  layer->init();
  return ShopCommon::sceneWith(layer, PAGE_SHOP);
}

bool ShopScene::init() {
  setKeypadEnabled(true);
  ShopCommon::addBackground(this);
  engine::Menu* menu =
      ShopCommon::addMenu(this, ShopCommon::kMenuZOrder, GoodsListLayer::kSceneMenuTag);
  // Borrowed pointer: the badge belongs to the button, which lives in this scene's menu.
  letter_ = ShopCommon::addFacebookButton(menu, [this](engine::Ref* s) { goFacebook(s); });
  ShopCommon::showLoginBadge(letter_);  // right from the first frame, before the first tick
  ShopCommon::addButton(menu, "shop-button1.png", "shop-button1down.png", {180, 86}, kBackButtonTag,
                        [this](engine::Ref* s) { goBack(s); });
  ShopCommon::addButton(menu, "shop-button2.png", "shop-button2down.png", {180, -51},
                        kNextButtonTag, [this](engine::Ref* s) { goNext(s); });
  ShopCommon::addWidgets(this, true, GoodsListLayer::kGameCoinTag);
  ShopCommon::addGoodsList(this, ShopCommon::goodsListX());
  schedule([this](float dt) { tick(dt); }, "ShopScene::tick");
  return true;
}

void ShopScene::onEnter() {
  engine::Layer::onEnter();
  ShopCommon::scaleToWindow(this);
}

void ShopScene::onExit() {
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

void ShopScene::keyBackClicked() {
  // The heart for the run is spent while the opening picture shows: the level must follow.
  if (getChildByTag(kOpeningTag)) return;
  goBack(nullptr);
}

void ShopScene::tick(float dt) {
  (void)dt;
  ShopCommon::showLoginBadge(letter_);
}

void ShopScene::goFacebook(engine::Ref* sender) {
  (void)sender;
  ShopCommon::openFacebook();
}

void ShopScene::goBack(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  // In challenge mode the way here led through the Facebook shop, so back returns there and leaves
  // the flag set; that screen's own back clears it.
  PageUtils::jumpPage(UserOptions::isOnChallenge() ? PAGE_FACEBOOK_SHOP : PAGE_LEVEL_SELECT);
}

void ShopScene::goNext(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  // The screen stays inert from here: it is left for the level or covered by the dialog.
  GoodsListLayer::setSceneActive(this, false);
  // While the pass runs this whole block is skipped and the start costs no heart.
  if (UserOptions::bypassExpired()) {
    // The check opens the dialog itself when it fails, so returning here leaves the inert screen
    // beneath it and no heart is taken.
    if (!hasEnoughGameCoin()) return;
    UserOptions::removeGameCoin();
  }
  // Stage 0 counts as the story's first level only outside challenge mode; a challenge goes
  // straight to start().
  if (UserOptions::getStage() == 0 && !UserOptions::isOnChallenge()) {
    addChild(MyObjects::spriteFromFile(UserOptions::getLocalizationByKey("PIC_OPENING"),
                                       GraphicUtils::relativePoint({240, 160}), ANCHOR_CENTER),
             kOpeningZOrder, kOpeningTag);
    // goNext() returns at once and start() follows 3 seconds later. Until then the picture's tag
    // tells keyBackClicked() to ignore the back key.
    runAction(engine::Sequence::create({engine::DelayTime::create(kOpeningSeconds),
                                        engine::CallFunc::create([this] { start(); })}));
    return;
  }
  start();
}

void ShopScene::start() { PageUtils::jumpPage(PAGE_GAME, UserOptions::getStage()); }

bool ShopScene::hasEnoughGameCoin() {
  // The back key over the dialog is the shop's own back, which leaves the dialog with the shop.
  return HeartPurchase::hasEnoughGameCoin(this, {true, [this](engine::Ref* s) { buyHeart(s); },
                                                 [this](engine::Ref* s) { backClick(s); },
                                                 [this] { goBack(nullptr); }});
}

void ShopScene::buyHeart(engine::Ref* sender) {
  (void)sender;
  // The level comes from the purchase, not from getStage(), and the callback captures nothing, so
  // it does not depend on this scene.
  HeartPurchase::buyHeart([](int level) { PageUtils::jumpPage(PAGE_GAME, level); });
}

void ShopScene::backClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  // goNext() left this screen inert, so closing the dialog jumps to the shop page again instead of
  // waking the old one. The back key over the dialog goes further, out of the shop.
  PageUtils::jumpPage(PAGE_SHOP);
}
