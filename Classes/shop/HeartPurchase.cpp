#include "shop/HeartPurchase.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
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

// The dialog's backdrop: it takes every touch ahead of the menus beneath it, so nothing under
// the dialog reacts; the dialog's own menus sit ahead of it. It opens over the level's panels,
// whose menus come ahead of the display's, so it stays well ahead of both.
class ShortfallBackdrop : public engine::ColorLayer {
 public:
  static constexpr int kTouchPriority = engine::TouchDispatcher::kMenuPriority - 10;
  static constexpr int kMenuPriority = engine::TouchDispatcher::kMenuPriority - 11;

  explicit ShortfallBackdrop(const engine::Color4B& color) : engine::ColorLayer(color) {
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
  }
  bool onTouchBegan(engine::Touch*) override { return true; }
};

}  // namespace

bool HeartPurchase::hasEnoughGameCoin(engine::Node* layer, const Dialog& dialog) {
  if (UserOptions::getGameCoins() > 0) return true;
  showShortfallDialog(layer, dialog);
  return false;
}

void HeartPurchase::showShortfallDialog(engine::Node* layer, const Dialog& dialog) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const float w = win.width;
  const float h = win.height;

  engine::Ptr<engine::Menu> menu = engine::Menu::create();
  menu->setPosition(w / 2, h / 2);
  menu->setTouchPriority(ShortfallBackdrop::kMenuPriority);
  UserOptions::beginTrans();

  engine::Ptr<ShortfallBackdrop> shade = engine::make<ShortfallBackdrop>(kShade);
  shade->addChild(MyObjects::spriteFromFile("ingame-pausebar.png",
                                            GraphicUtils::relativePoint({240, 160}), ANCHOR_CENTER),
                  0);
  shade->addChild(MyObjects::spriteFromFile(UserOptions::getLocalizationByKey("PIC_NOTOVIN"),
                                            {w / 2 - 5, h / 2 + 25}, ANCHOR_CENTER),
                  100);
  engine::Ptr<GoldBar> gold = GoldBar::sharedGoldBar(GraphicUtils::relativePoint({117, 24}));
  gold->buttonMenu()->setTouchPriority(ShortfallBackdrop::kMenuPriority);
  shade->addChild(gold, 100);
  engine::Ptr<GameCoin> hearts =
      dialog.heartCounterWithButton
          ? GameCoin::sharedGameCoin(GraphicUtils::relativePoint({270, 296}))
          : GameCoin::sharedGameCoinWithoutButton(GraphicUtils::relativePoint({270, 296}));
  hearts->buttonMenu()->setTouchPriority(ShortfallBackdrop::kMenuPriority);
  shade->addChild(hearts, 100);

  engine::Ptr<engine::SpriteButton> buy = MyObjects::menuItemSpriteFromFile(
      "button2.png", "button2down.png", {-10, -60}, ANCHOR_CENTER, dialog.buy);
  buy->addChild(MyObjects::fixedLabelWithString(UserOptions::getLocalizationByKey("STR_PURCHASE"),
                                                {73, 20}, kBlack),
                1);
  menu->addChild(buy, 0);
  menu->addChild(MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png",
                                                    {-210, 136}, ANCHOR_CENTER, dialog.back),
                 0);

  menu->setVisible(false);
  menu->runAction(
      engine::Sequence::create({engine::DelayTime::create(kMenuDelay), engine::Show::create()}));

  layer->addChild(shade, kDialogZOrder, kDialogTag);
  shade->addChild(menu, kMenuZOrder, kMenuTag);
}

void HeartPurchase::buyHeart(const std::function<void(int level)>& startLevel) {
  SoundUtils::playEffect("se/button_click.mp3");
  if (UserOptions::getGolds() < kPrice) {
    PageUtils::jumpPage(PAGE_COIN_SHOP);
    return;
  }
  UserOptions::updateGolds(-kPrice);
  if (UserOptions::getStage() != -1 || UserOptions::isOnChallenge())
    startLevel(UserOptions::getStage());
}
