/*
 * Decides whether a level may start on a heart and, when none is left, offers a start for gold.
 * The asking screen calls hasEnoughGameCoin, which either lets it go on or puts the dialog on the
 * screen's layer, where the buttons run the callbacks the screen passed in. Nothing here connects
 * buyHeart to the dialog, so a screen has to call it from the buy callback it supplies. No state
 * is kept between calls; hearts, gold and stage come from the player record.
 */
#include "shop/HeartPurchase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Popup.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"

namespace {

constexpr engine::Color4B kShade{0, 0, 0, 220};
constexpr engine::Color3B kBlack{0, 0, 0};

}  // namespace

// The check takes no heart. On false the dialog is already up, so the caller only has to stop.
bool HeartPurchase::hasEnoughGameCoin(engine::Node* layer, const Dialog& dialog) {
  if (UserOptions::getGameCoins() > 0) return true;
  showShortfallDialog(layer, dialog);
  return false;
}

void HeartPurchase::showShortfallDialog(engine::Node* layer, const Dialog& dialog) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float w = win.width;
  const float h = win.height;

  // A popup: nothing beneath it reacts, and the back key does what the screen asked for (or is
  // swallowed) until a button leaves.
  engine::Ptr<engine::Popup> shade = engine::Popup::create(kShade);
  if (dialog.backKey) shade->setOnBack(dialog.backKey);
  engine::Menu* menu = shade->getMenu();
  menu->setPosition(w / 2, h / 2);
  menu->setTag(kMenuTag);
  UserOptions::beginTrans();

  shade->addChild(MyObjects::spriteFromFile("ingame-pausebar.png",
                                            GraphicUtils::relativePoint({240, 160}), ANCHOR_CENTER),
                  0);
  shade->addChild(MyObjects::spriteFromFile(UserOptions::getLocalizationByKey("PIC_NOTOVIN"),
                                            {w / 2 - 5, h / 2 + 25}, ANCHOR_CENTER),
                  100);
  // The widgets' plus buttons stay usable: the popup lifts their menus above its shade.
  shade->addChild(GoldBar::sharedGoldBar(GraphicUtils::relativePoint({117, 24})), 100);
  const engine::Vec2 heartsAt = GraphicUtils::relativePoint({270, 296});
  shade->addChild(dialog.heartCounterWithButton ? GameCoin::sharedGameCoin(heartsAt)
                                                : GameCoin::sharedGameCoinWithoutButton(heartsAt),
                  100);

  engine::Ptr<engine::SpriteButton> buy = MyObjects::menuItemSpriteFromFile(
      "button2.png", "button2down.png", {-10, -60}, ANCHOR_CENTER, dialog.buy);
  buy->addChild(MyObjects::fixedLabelWithString(UserOptions::getLocalizationByKey("STR_PURCHASE"),
                                                {73, 20}, kBlack),
                1);
  menu->addChild(buy, 0);
  // The menu sits at the screen centre and its buttons are placed from there, so {-210, 136} lies
  // to the upper left.
  menu->addChild(MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png",
                                                    {-210, 136}, ANCHOR_CENTER, dialog.back),
                 0);

  menu->setVisible(false);
  menu->runAction(
      engine::Sequence::create({engine::DelayTime::create(kMenuDelay), engine::Show::create()}));

  layer->addChild(shade, kDialogZOrder, kDialogTag);
}

void HeartPurchase::buyHeart(const std::function<void(int level)>& startLevel) {
  SoundUtils::playEffect("se/button_click.mp3");
  // Exactly 100 gold is enough.
  if (UserOptions::getGolds() < kPrice) {
    PageUtils::jumpPage(PAGE_COIN_SHOP);
    return;
  }
  UserOptions::updateGolds(-kPrice);
  // A stage of -1 means that none is chosen. A challenge lets the start through all the same, so
  // startLevel can be given -1 and must accept it.
  if (UserOptions::getStage() != -1 || UserOptions::isOnChallenge())
    startLevel(UserOptions::getStage());
}
