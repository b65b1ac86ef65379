/*
 * Builds a shop screen of buttons, panel and currency widgets, and keeps the host's ranking view
 * in step with it. init() adds the children, schedules the badge refresh and asks for the view
 * last; onEnter() starts listening for log-in answers, and onExit() undoes the listening, the view
 * and the tick. Since the view lives outside the scene tree, a claim shared by all instances
 * decides which scene may remove it.
 */
#include "shop/LoginFacebookScene.h"

#include "engine/core/NotificationCenter.h"
#include "host/FBDelegate.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/ShopCommon.h"

namespace {

// schedule() and unschedule() must be given the same key, or the tick would not be found on
// leaving.
const char* const kTickKey = "LoginFacebookScene::tick";

}  // namespace

engine::Ptr<engine::Scene> LoginFacebookScene::scene() {
  engine::Ptr<LoginFacebookScene> layer = engine::make<LoginFacebookScene>();
  layer->init();
  return ShopCommon::sceneWith(layer, PAGE_FACEBOOK_SHOP);
}

bool LoginFacebookScene::init() {
  setKeypadEnabled(true);
  ShopCommon::addBackground(this);
  engine::Menu* menu =
      ShopCommon::addMenu(this, ShopCommon::kMenuZOrder, engine::Node::kInvalidTag);
  letter_ = ShopCommon::addFacebookButton(menu, [this](engine::Ref* s) { goFacebook(s); });
  // Hidden until the first tick asks the host for the log-in state.
  letter_->setVisible(false);
  ShopCommon::addButton(menu, "shop-button1.png", "shop-button1down.png", {180, 86}, kBackButtonTag,
                        [this](engine::Ref* s) { goBack(s); });
  ShopCommon::addButton(menu, "shop-button3.png", "shop-button3down.png", {180, -51},
                        kNextButtonTag, [this](engine::Ref* s) { goNext(s); });
  // The panel goes in before the widgets: at the same z it draws beneath the gold widget, whose
  // top edge it reaches.
  addChild(MyObjects::spriteFromFile("shop-back.png", GraphicUtils::relativePoint({182, 156}),
                                     ANCHOR_CENTER),
           ShopCommon::kWidgetZOrder, kPanelTag);
  ShopCommon::addWidgets(this, true, engine::Node::kInvalidTag);
  schedule([this](float dt) { tick(dt); }, kTickKey);
  addRankView();
  return true;
}

LoginFacebookScene::~LoginFacebookScene() { removeRankView(); }

// The host's view is placed in window pixels, stretched from the design rectangle.
void LoginFacebookScene::addRankView() {
  // Claiming overwrites an older scene's claim, which turns that scene's later removal into a
  // no-op.
  rankViewOwner() = this;
  FBDelegate::createRankingLayer(
      static_cast<int>(GetPointbyAndroidX(15)), static_cast<int>(GetPointbyAndroidY(60)),
      static_cast<int>(GetPointbyAndroidX(300)), static_cast<int>(GetPointbyAndroidY(200)),
      FBDelegate::kLeaderboard);
}

void LoginFacebookScene::onEnter() {
  engine::Layer::onEnter();
  ShopCommon::scaleToWindow(this);
  // The callback captures this, so onExit() has to remove the observer under the same name.
  engine::NotificationCenter::getInstance()->addObserver(
      this, [this](engine::Ref* message) { loginCallback(message); }, kLoginNotification);
}

void LoginFacebookScene::onExit() {
  setKeypadEnabled(false);
  engine::NotificationCenter::getInstance()->removeObserver(this, kLoginNotification);
  removeRankView();
  unschedule(kTickKey);
  engine::Layer::onExit();
}

// A new log-in changes whose friends the board shows: the view is made again.
void LoginFacebookScene::loginCallback(engine::Ref* message) {
  (void)message;
  // Removal gives up the claim and addRankView() takes it again, so the pair leaves this scene as
  // owner.
  removeRankView();
  addRankView();
}

void LoginFacebookScene::removeRankView() {
  // If scene B is built while A still shows, B holds the claim: A's onExit() and destructor both
  // stop here and B's view stays. Clearing the claim below also makes a second call by the owner
  // harmless.
  if (rankViewOwner() != this) return;
  rankViewOwner() = nullptr;
  FBDelegate::removeRankingLayer();
}

void LoginFacebookScene::keyBackClicked() { goBack(nullptr); }

void LoginFacebookScene::tick(float dt) {
  (void)dt;
  ShopCommon::showLoginBadge(letter_);
}

void LoginFacebookScene::goFacebook(engine::Ref* sender) {
  (void)sender;
  ShopCommon::openFacebook();
}

void LoginFacebookScene::goBack(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  if (UserOptions::isOnChallenge()) {
    PageUtils::jumpPage(PAGE_MAIN);
    // ShopScene reads this flag too: left set, its back button would lead here instead of to the
    // level select.
    UserOptions::setIsOnChallenge(false);
  } else {
    PageUtils::jumpPage(PAGE_LEVEL_SELECT);
  }
}

void LoginFacebookScene::goNext(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(ShopCommon::kClick);
  PageUtils::jumpPage(PAGE_SHOP);
}
