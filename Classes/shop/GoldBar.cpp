/*
 * Shows the player's gold on a coin picture and keeps the number current by rewriting the label on
 * every scheduled tick. The picture is the widget's only direct child and carries both the label
 * and the button menu, so the accessors go through it in two tag lookups. The parts are built
 * before the tick is scheduled, since those lookups do not check for a missing node. The plus
 * button opens the coin shop through PageUtils.
 */
#include "shop/GoldBar.h"

#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"

namespace {

// Tags of the parts: the coin picture in the widget, the label and menu on the picture.
constexpr int kTagCoin = 10;
constexpr int kTagGold = 11;
constexpr int kTagMenu = 12;

}  // namespace

engine::Ptr<GoldBar> GoldBar::sharedGoldBar(const engine::Vec2& position) {
  engine::Ptr<GoldBar> widget = engine::make<GoldBar>();
  widget->initObjects();
  widget->setPosition(position);
  GoldBar* self = widget.get();
  widget->schedule([self](float dt) { self->tick(dt); }, "GoldBar::tick");
  return widget;
}

void GoldBar::initObjects() {
  engine::Ptr<engine::Sprite> coin =
      MyObjects::spriteFromFile("shop-coin.png", {0, 0}, ANCHOR_CENTER);
  coin->addChild(
      MyObjects::fixedLabelWithString(ParseUtils::parseStringString(UserOptions::getGolds()),
                                      {120, 24}, engine::Color3B::white()),
      0, kTagGold);
  engine::Ptr<engine::Menu> menu = engine::Menu::create();
  menu->setPosition(0, 0);
  menu->addChild(MyObjects::menuItemSpriteFromFile("shop-coinplus.png", "shop-coinplusdown.png",
                                                   {250, 24}, ANCHOR_CENTER, &GoldBar::goCoinShop,
                                                   this));
  // The menu hangs on the coin picture, so the button's {250, 24} is measured within the picture
  // and not within the widget.
  coin->addChild(menu, 0, kTagMenu);
  addChild(coin, 100, kTagCoin);
}

void GoldBar::tick(float) {
  goldLabel()->setString(ParseUtils::parseStringString(UserOptions::getGolds()));
}

void GoldBar::goCoinShop(engine::Ref*) { PageUtils::jumpPage(PAGE_COIN_SHOP); }

void GoldBar::disabled() { buttonMenu()->setEnabled(false); }

void GoldBar::enabled() { buttonMenu()->setEnabled(true); }

engine::TextLabel* GoldBar::goldLabel() const {
  return static_cast<engine::TextLabel*>(getChildByTag(kTagCoin)->getChildByTag(kTagGold));
}

engine::Menu* GoldBar::buttonMenu() const {
  return static_cast<engine::Menu*>(getChildByTag(kTagCoin)->getChildByTag(kTagMenu));
}
