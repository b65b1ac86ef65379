/*
 * Builds the heart widget once out of tagged child nodes, then refreshes it from the player record
 * on every scheduled tick. The create function behind both factories builds the parts before it
 * schedules the tick, because the tick reaches them through tag lookups that assume they exist.
 * The node keeps no fields of its own; the tags are the only link between building, ticking and
 * the public accessors.
 */
#include "shop/GameCoin.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Color.h"
#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"

namespace {

// Tags of the parts inside the widget.
constexpr int kTagSlotBack = 10;  // 10..14
// The slot number is added to the tag, so slot 3 has its backing under 13 and its heart under 23;
// more than ten slots would run the two ranges together.
constexpr int kTagHeart = 20;     // 20..24
constexpr int kTagExtraHearts = 30;
constexpr int kTagBar = 31;
constexpr int kTagNew = 32;
constexpr int kTagCountdown = 33;
constexpr int kTagMenu = 34;

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kBlue{0, 0, 255};

// Hearts above the five slots, shown as "+N".
int extraHearts(int hearts) {
  // Seven hearts give 2; five or fewer give 0, and the label then reads "+0".
  return hearts > GameCoin::kSlotCount ? hearts - GameCoin::kSlotCount : 0;
}

std::string extraHeartsText(int hearts) {
  return "+" + ParseUtils::parseStringString(extraHearts(hearts));
}

}  // namespace

engine::Ptr<GameCoin> GameCoin::sharedGameCoin(const engine::Vec2& position) {
  return create(position, true);
}

engine::Ptr<GameCoin> GameCoin::sharedGameCoinWithoutButton(const engine::Vec2& position) {
  return create(position, false);
}

engine::Ptr<GameCoin> GameCoin::create(const engine::Vec2& position, bool withButton) {
  engine::Ptr<GameCoin> widget = engine::make<GameCoin>();
  widget->initObjects(withButton);
  widget->setPosition(position);
  GameCoin* self = widget.get();
  // The callback takes a plain pointer instead of the Ptr, so the widget's own schedule holds no
  // owning reference to the widget.
  widget->schedule([self](float dt) { self->tick(dt); }, "GameCoin::tick");
  return widget;
}

void GameCoin::initObjects(bool withButton) {
  const int hearts = UserOptions::getGameCoins();
  for (int i = 0; i < kSlotCount; ++i) {
    const engine::Vec2 at(kSlotSpacing * i + kFirstSlotX, 0);
    addChild(MyObjects::spriteFromFile("shop-tovekback.png", at, ANCHOR_CENTER), 100,
             kTagSlotBack + i);
    // A heart is created even for an empty slot and only its visibility differs, so tick can show
    // or hide it without adding nodes. Its z-order of 101 draws it over the backing at 100.
    engine::Ptr<engine::Sprite> heart =
        MyObjects::spriteFromFile("shop-tovek.png", at, ANCHOR_CENTER);
    heart->setVisible(hearts >= i + 1);
    addChild(heart, 101, kTagHeart + i);
  }
  addChild(MyObjects::fixedLabelWithString(extraHeartsText(hearts), {10, 0}, kRed), 100,
           kTagExtraHearts);
  addChild(MyObjects::spriteFromFile("shop-tovekbar.png", {0, 0}, ANCHOR_CENTER), 0, kTagBar);

  engine::Ptr<engine::TextLabel> fresh = MyObjects::fixedLabelWithString("NEW", {70, 0}, kBlue);
  engine::Ptr<engine::TextLabel> countdown = MyObjects::fixedLabelWithString("", {120, 0}, kBlue);
  // A full row has no countdown to show.
  const bool full = hearts > 4;
  fresh->setVisible(!full);
  countdown->setVisible(!full);
  addChild(fresh, 1, kTagNew);
  addChild(countdown, 1, kTagCountdown);

  engine::Ptr<engine::Menu> menu = engine::Menu::create();
  menu->setPosition(170, 0);
  if (withButton) {
    engine::Ptr<engine::SpriteButton> plus =
        MyObjects::menuItemSpriteFromFile("shop-coinplus.png", "shop-coinplusdown.png", {0, 0},
                                          ANCHOR_CENTER, &GameCoin::buyGameCoin, this);
    plus->setScale(0.8f);
    menu->addChild(plus);
  }
  // The menu is added even without a button, so disabled and enabled find a node in both variants.
  addChild(menu, 100, kTagMenu);
}

void GameCoin::tick(float) {
  const int hearts = UserOptions::getGameCoins();
  const std::time_t start = UserOptions::getCountDownTimer();
  const bool counting = hearts < kSlotCount && start >= 0;
  if (counting) {
    const int left = UserOptions::kRefillSeconds -
                     ParseUtils::getDateDiffFromDate(start, ParseUtils::now(), DATE_SECOND);
    // The last frame of a countdown can land past zero; it reads 00:00 rather than a minus.
    const int shown = std::max(left, 0);
    char text[16];
    // With 125 seconds left this prints 02:05; the minutes wrap at 60, so hours would not show.
    std::snprintf(text, sizeof text, "%02d:%02d", (shown / 60) % 60, shown % 60);
    countdownLabel()->setString(text);
    countdownLabel()->setVisible(true);
    newLabel()->setVisible(true);
    // At exactly zero seconds left nothing is credited yet. The heart count was read before this
    // call, so a heart credited here shows in the slots on the next tick.
    if (left < 0) UserOptions::getCountDownCoins();
  } else {
    countdownLabel()->setVisible(false);
    newLabel()->setVisible(false);
  }
  for (int i = 0; i < kSlotCount; ++i) heart(i)->setVisible(hearts >= i + 1);
  extraHeartsLabel()->setString(extraHeartsText(hearts));
}

void GameCoin::buyGameCoin(engine::Ref*) { PageUtils::jumpPage(PAGE_SIMPLE_SHOP); }

void GameCoin::disabled() { buttonMenu()->setEnabled(false); }

void GameCoin::enabled() { buttonMenu()->setEnabled(true); }

engine::Node* GameCoin::heart(int slot) const { return getChildByTag(kTagHeart + slot); }

engine::TextLabel* GameCoin::extraHeartsLabel() const {
  return static_cast<engine::TextLabel*>(getChildByTag(kTagExtraHearts));
}

engine::TextLabel* GameCoin::newLabel() const {
  return static_cast<engine::TextLabel*>(getChildByTag(kTagNew));
}

engine::TextLabel* GameCoin::countdownLabel() const {
  return static_cast<engine::TextLabel*>(getChildByTag(kTagCountdown));
}

engine::Menu* GameCoin::buttonMenu() const {
  return static_cast<engine::Menu*>(getChildByTag(kTagMenu));
}
