/*
 * Builds one bar for the pass and one for each of the six goods, then handles buying and
 * describing them through button tags. A press reaches purchaseItem, which splits the tag into
 * goods index and pack flag, asks priceOf for the price, changes the player record and has
 * refreshBar rewrite that bar's labels. Levels and stock are not kept here but read from the
 * record whenever a price or text is needed. A picture press opens a popup on the parent node, and
 * setSceneActive keeps the controls beneath switched off until hideDescription runs.
 */
#include "shop/GoodsListLayer.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Popup.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"

namespace {

const char* const kClick = "se/button_click.mp3";

// Prices in gold by goods index 0..3 (hearts and the three items).
constexpr int kSinglePrice[4] = {50, 100, 200, 100};
constexpr int kPackPrice[4] = {400, 800, 1700, 800};
// The step from level 0, 1 and 2 of the two upgrades.
constexpr int kUpgradePrice[2][GoodsListLayer::kMaxLevel] = {{400, 700, 1000}, {500, 800, 1200}};

constexpr int kSingleCount = 1;
constexpr int kPackCount = 10;
constexpr int kDayPass = 1;
constexpr int kWeekPass = 7;

// The goods picture of a bar: hearts are picture 1, item k picture k + 1, the pass picture 10.
int pictureNumber(int index) { return index == GoodsListLayer::kPass ? 10 : index + 1; }
std::string goodsPicture(int number) { return "c" + std::to_string(number) + ".png"; }
std::string goodsPicturePressed(int number) { return "c" + std::to_string(number) + "disb.png"; }

bool isUpgrade(int index) {
  return index == GoodsListLayer::kJumpUpgrade || index == GoodsListLayer::kHeartUpgrade;
}

std::string levelText(int level) { return "LV " + ParseUtils::parseStringString(level); }
std::string stockText(int count) { return "MY ITEM " + ParseUtils::parseStringString(count); }
const char* const kMaxLevelText = "LV MAX";

// The top row of a bar: a title left of a counter (stock, level or the pass's time left). The
// title keeps clear of the goods picture on its left; the counter stays on the bar and clear of
// the title.
constexpr float kTitleX = 150;
constexpr float kTitleWidth = 160;
constexpr float kPassTitleWidth = 100;
constexpr float kTextRight = 330;
constexpr float kGap = 6;
constexpr float kCurrentLevelScale = 0.8f;

// The x is taken as the label's centre, so the width is twice the smaller room on either side.
// Stock at x 290 beside a title 160 wide has 330 - 290 = 40 on the right and 290 - 236 = 54 on the
// left, which gives 80; the pass counter at 270 beside a title 100 wide gets 120.
float counterWidth(float x, float titleWidth) {
  return 2 * std::min(kTextRight - x, x - (kTitleX + titleWidth / 2 + kGap));
}

// Sets a counter's text and keeps it inside its room.
void setCounter(engine::Node* bar, int tag, const std::string& text, float titleWidth,
                float scale = 1.0f) {
  // A missing bar or label is passed over quietly, so callers need not check what bar() returned.
  auto* label = bar ? dynamic_cast<engine::TextLabel*>(bar->getChildByTag(tag)) : nullptr;
  if (!label) return;
  label->setString(text);
  ShopListLayer::fitWidth(label, counterWidth(label->getPositionX(), titleWidth), scale);
}

}  // namespace

engine::Ptr<GoodsListLayer> GoodsListLayer::create() {
  engine::Ptr<GoodsListLayer> list = engine::make<GoodsListLayer>();
  if (!list->init()) return nullptr;
  return list;
}

bool GoodsListLayer::init() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const int shorterSide = static_cast<int>(std::min(window.width, window.height));
  // The top bar rests a little lower on big windows.
  const float topBarY = shorterSide > 600 ? 165 : 170;
  const int barCount = 1 + kGoodsCount;  // the pass and the six goods
  // The bars hang on what initList sets up, so a failure stops here before addItems runs, and
  // create then returns null.
  if (!initList(engine::Size(2 * window.width, window.height * 0.66f), window.width,
                GetPointbyAndroidX(165), topBarY, barCount)) {
    engine::logError("GoodsListLayer", "the scroll view could not be set up");
    return false;
  }
  addItems();
  return true;
}

void GoodsListLayer::addItems() {
  addPassBar();
  for (int index = 0; index < kGoodsCount; ++index) addGoodsBar(index);
  finishMenu();
  scheduleUpdate();
}

void GoodsListLayer::addPassBar() {
  const engine::Vec2 at(0, 0);
  engine::Sprite* passBar = addBar(at, kPass);
  addPictureButton(kPass, at);

  fitWidth(addLabel(passBar, UserOptions::getLocalizationByKey("BYPASS"), {kTitleX, 70}, kBlack),
           kPassTitleWidth);
  // The counter starts empty so that setCounter can find it by its tag, 110, and both fill and fit
  // it in one place.
  addLabel(passBar, "", {270, 70}, kRed, kPass + kStockLabelOffset);
  setCounter(passBar, kPass + kStockLabelOffset, UserOptions::getBypassRemainTime(),
             kPassTitleWidth);
  addLabel(passBar, UserOptions::getLocalizationByKey("ONEDAY"), {110, 45}, kBlack);
  addCoinIcon(passBar, {155, 45});
  // The two pass prices shown here are texts of their own, while the amount charged comes from
  // kPassDayPrice and kPassWeekPrice; a price change has to touch both.
  addLabel(passBar, "450", {180, 45}, kBlack);
  addLabel(passBar, UserOptions::getLocalizationByKey("ONEWEEK"), {230, 45}, kBlack);
  addCoinIcon(passBar, {280, 45});
  addLabel(passBar, "1400", {310, 45}, kBlack);

  auto buy = [this](engine::Ref* sender) { purchaseItem(sender); };
  addBuyButton(engine::Vec2(at.x, at.y - 20), 0.8f, kPass, buy);
  addBuyButton(engine::Vec2(at.x + 130, at.y - 20), 0.8f, kPass + kPackTagOffset, buy);
}

void GoodsListLayer::addGoodsBar(int index) {
  const engine::Vec2 at(0, -kBarSpacing * static_cast<float>(index + 1));
  engine::Sprite* goodsBar = addBar(at, index);
  addPictureButton(index, at);

  fitWidth(addLabel(goodsBar,
                    UserOptions::getLocalizationByKey("STR_ITEMDESC_" + std::to_string(index + 1)),
                    {kTitleX, 70}, kBlack),
           kTitleWidth);

  // Upgrades have a level instead of a stock and no pack of ten, so they get their own parts and
  // skip the two buy buttons below.
  if (isUpgrade(index)) {
    addUpgradeParts(goodsBar, index, at);
    return;
  }
  addLabel(goodsBar, "", {290, 70}, kRed, index + kStockLabelOffset);
  setCounter(goodsBar, index + kStockLabelOffset, stockText(UserOptions::getItemCount(index)),
             kTitleWidth);
  addLabel(goodsBar, "X1", {95, 45}, kBlack);
  addCoinIcon(goodsBar, {120, 45});
  addLabel(goodsBar, ParseUtils::parseStringString(kSinglePrice[index]), {145, 45}, kBlack);
  addLabel(goodsBar, "X10", {220, 45}, kBlack);
  addCoinIcon(goodsBar, {250, 45});
  addLabel(goodsBar, ParseUtils::parseStringString(kPackPrice[index]), {280, 45}, kBlack);

  auto buy = [this](engine::Ref* sender) { purchaseItem(sender); };
  addBuyButton(engine::Vec2(at.x, at.y - 20), 0.8f, index, buy);
  addBuyButton(engine::Vec2(at.x + 130, at.y - 20), 0.8f, index + kPackTagOffset, buy);
}

void GoodsListLayer::addPictureButton(int index, const engine::Vec2& barPosition) {
  const int number = pictureNumber(index);
  engine::Ptr<engine::SpriteButton> picture =
      MyObjects::menuItemSpriteFromFile(goodsPicture(number), goodsPicturePressed(number),
                                        engine::Vec2(barPosition.x - 130, barPosition.y),
                                        ANCHOR_CENTER, &GoodsListLayer::popupDescription, this);
  picture->setScale(0.5f);
  menu_->addChild(picture, 1, index + kPictureTagOffset);
}

void GoodsListLayer::addUpgradeParts(engine::Node* goodsBar, int index,
                                     const engine::Vec2& barPosition) {
  const int level = UserOptions::getItemCount(index);
  // One label for the level reached, "LV MAX" included, so it reads the same whether the last
  // upgrade was bought before the list was built or while it is shown.
  engine::Ptr<engine::TextLabel> current = MyObjects::fixedLabelWithString(
      level > 0 ? levelText(level) : "", {300, 70}, MyObjects::kFontFile, MyObjects::kFontSize,
      kCurrentLevelScale, kRed);
  // The label is added even when its text is empty at level 0, because refreshBar looks it up by
  // tag after an upgrade is bought.
  goodsBar->addChild(current, 0, index + kStockLabelOffset);
  if (level >= kMaxLevel) {
    setCounter(goodsBar, index + kStockLabelOffset, kMaxLevelText, kTitleWidth, kCurrentLevelScale);
    return;
  }
  // At level 1 of index 4 the bar shows LV 1 as reached, LV 2 as the next step and 700 as its
  // price.
  addLabel(goodsBar, levelText(level + 1), {120, 45}, kBlack, kNextLevelTag);
  addCoinIcon(goodsBar, {160, 30}, kUpgradeCoinTag);
  addLabel(goodsBar, ParseUtils::parseStringString(priceOf(index, false)), {190, 30}, kBlack,
           kUpgradePriceTag);
  addBuyButton(engine::Vec2(barPosition.x + 120, barPosition.y), 1.0f, index,
               [this](engine::Ref* sender) { purchaseItem(sender); });
}

// Zero stands for nothing to sell and makes purchaseItem stop: an upgrade at its top level, a
// level below zero and an unknown index all give it. An upgrade ignores the pack flag and is
// priced from the level in the record, so the result changes with that level.
int GoodsListLayer::priceOf(int index, bool pack) {
  if (index == kPass) return pack ? kPassWeekPrice : kPassDayPrice;
  if (isUpgrade(index)) {
    const int level = UserOptions::getItemCount(index);
    // This check also keeps the level inside the price table, which has no entry for level 3.
    // Index 5 at level 1 reads row 1, column 1, which is 800.
    if (level < 0 || level >= kMaxLevel) return 0;
    return kUpgradePrice[index - kJumpUpgrade][level];
  }
  if (index < 0 || index >= kJumpUpgrade) return 0;
  return pack ? kPackPrice[index] : kSinglePrice[index];
}

void GoodsListLayer::purchaseItem(engine::Ref* sender) {
  SoundUtils::playEffect(kClick);
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  const int tag = button->getTag();
  // Tag 102 means a pack of index 2 for 1700 gold; tag 10 means one day of the pass for 450. The
  // split works only while the goods indices stay below 100.
  const bool pack = tag > 99;
  const int index = pack ? tag - kPackTagOffset : tag;
  // The price is fixed before anything is granted, because an upgrade's price depends on its level
  // in the record; asking again at payment could give the price of the next step.
  const int price = priceOf(index, pack);
  if (price <= 0) {
    engine::logWarning("GoodsListLayer", "nothing is sold under tag %d", tag);
    return;
  }
  // Gold equal to the price is enough; with less, nothing is granted or taken.
  if (UserOptions::getGolds() < price) {
    PageUtils::jumpPage(PAGE_COIN_SHOP);
    return;
  }

  if (index == kHearts)
    UserOptions::addGameCoin(pack ? kPackCount : kSingleCount);
  else if (index == kPass)
    UserOptions::updateBypassDate(pack ? kWeekPass : kDayPass);
  else
    UserOptions::setItemCount(index, pack ? kPackCount : kSingleCount);
  UserOptions::updateGolds(-price);
  refreshBar(index, button);
}

// Only the bar of the goods bought is rewritten, through the same tags that the building code gave
// its labels. The pressed button is passed in so that it can be hidden at the top level.
void GoodsListLayer::refreshBar(int index, engine::Node* pressed) {
  engine::Node* goodsBar = bar(index);
  if (!goodsBar) return;
  auto setText = [goodsBar](int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(goodsBar->getChildByTag(tag)))
      label->setString(text);
  };

  if (index == kPass) {
    setCounter(goodsBar, kPass + kStockLabelOffset, UserOptions::getBypassRemainTime(),
               kPassTitleWidth);
    return;
  }
  if (!isUpgrade(index)) {
    setCounter(goodsBar, index + kStockLabelOffset, stockText(UserOptions::getItemCount(index)),
               kTitleWidth);
    return;
  }
  const int level = UserOptions::getItemCount(index);
  if (level >= kMaxLevel) {
    setCounter(goodsBar, index + kStockLabelOffset, kMaxLevelText, kTitleWidth, kCurrentLevelScale);
    // Nothing is left to buy: the price and the button go.
    for (int tag : {kNextLevelTag, kUpgradeCoinTag, kUpgradePriceTag})
      if (engine::Node* part = goodsBar->getChildByTag(tag)) part->setVisible(false);
    pressed->setVisible(false);
    return;
  }
  setCounter(goodsBar, index + kStockLabelOffset, levelText(level), kTitleWidth,
             kCurrentLevelScale);
  // Both texts use the level after the purchase: with level 2 just reached, index 4 shows a price
  // of 1000 and LV 3 as the next step.
  setText(kUpgradePriceTag, ParseUtils::parseStringString(priceOf(index, false)));
  setText(kNextLevelTag, levelText(level + 1));
}

// A bar carries its goods index as its tag inside the scrolled content. The result is null without
// content or without such a bar, and callers have to allow for that.
engine::Node* GoodsListLayer::bar(int index) const {
  return content() ? content()->getChildByTag(index) : nullptr;
}

std::string GoodsListLayer::descriptionPicture(int goodsNumber) {
  return fillNumberPlaceholder(UserOptions::getLocalizationByKey("ITEMDESC"), goodsNumber);
}

// The number goes in place of the first "%d" as text. The localized text is never used as a
// printf format: a stray "%s" or "%n" in a translation must not read or write memory.
std::string GoodsListLayer::fillNumberPlaceholder(const std::string& format, int number) {
  // The format "desc%d.png" with 3 gives "desc3.png"; a second "%d" would stay as it is.
  const std::string placeholder = "%d";
  const size_t at = format.find(placeholder);
  if (at == std::string::npos) {
    engine::logWarning("GoodsListLayer",
                       "description name \"%s\" has no number placeholder; used as it is",
                       format.c_str());
    return format;
  }
  return format.substr(0, at) + ParseUtils::parseStringString(number) +
         format.substr(at + placeholder.size());
}

void GoodsListLayer::popupDescription(engine::Ref* sender) {
  SoundUtils::playEffect(kClick);
  auto* button = dynamic_cast<engine::Node*>(sender);
  // The popup goes on the parent and not into the list, and hideDescription looks for it there by
  // tag.
  engine::Node* scene = getParent();
  if (!button || !scene) return;
  if (scene->getChildByTag(kPopupTag)) return;  // one popup at a time
  // Picture tag 203 is goods index 3, shown with picture 4; the pass has tag 210 and picture 10.
  const int goods = button->getTag() - kPictureTagOffset;
  UserOptions::beginTrans();

  const engine::Size window = engine::Director::getInstance()->getWinSize();
  // Modal: while it is up nothing beneath it takes a touch or the back key.
  engine::Ptr<engine::Popup> popup = engine::Popup::create({0, 0, 0, 220});
  popup->addChild(MyObjects::spriteFromFile(
      "ingame-pausebar.png", GraphicUtils::relativePoint({240, 160}), ANCHOR_CENTER));
  engine::Ptr<engine::Sprite> picture = MyObjects::spriteFromFile(
      goodsPicture(pictureNumber(goods)), GraphicUtils::relativePoint({80, 260}), ANCHOR_CENTER);
  picture->setScale(0.8f);
  popup->addChild(picture, 10);
  popup->addChild(MyObjects::spriteFromFile(descriptionPicture(goods),
                                            GraphicUtils::relativePoint({240, 150}), ANCHOR_CENTER),
                  10);

  engine::Menu* menu = popup->getMenu();
  menu->setTag(kPopupMenuTag);
  menu->setPosition(engine::Vec2(window.width / 2, window.height / 2));
  menu->addChild(MyObjects::menuItemSpriteFromFrame("ButtonNo.png", "Button_Press.png", {160, 90},
                                                    ANCHOR_CENTER, &GoodsListLayer::hideDescription,
                                                    this));
  // The phone's back key closes the description like its close button.
  popup->setOnBack([this] { hideDescription(nullptr); });
  scene->addChild(popup, kPopupZOrder, kPopupTag);
  setSceneActive(scene, false);
}

// Serves the close button and the back key, which passes null, so the sender is not used. While
// the list has a parent, the controls are switched on again even if no popup is found.
void GoodsListLayer::hideDescription(engine::Ref* sender) {
  (void)sender;
  engine::Node* scene = getParent();
  if (!scene) return;
  if (auto* popup = dynamic_cast<engine::Popup*>(scene->getChildByTag(kPopupTag)))
    popup->close();
  else
    scene->removeChildByTag(kPopupTag, true);
  setSceneActive(scene, true);
}

// Each cast gives null for a child that is absent or of another type, and that part is skipped, so
// a layer need not hold all four. The widgets lose only their buttons and go on refreshing their
// numbers.
void GoodsListLayer::setSceneActive(engine::Node* scene, bool active) {
  if (auto* menu = dynamic_cast<engine::Menu*>(scene->getChildByTag(kSceneMenuTag)))
    menu->setEnabled(active);
  if (auto* gold = dynamic_cast<GoldBar*>(scene->getChildByTag(kGoldBarTag)))
    active ? gold->enabled() : gold->disabled();
  if (auto* hearts = dynamic_cast<GameCoin*>(scene->getChildByTag(kGameCoinTag)))
    active ? hearts->enabled() : hearts->disabled();
  if (auto* list = dynamic_cast<engine::Layer*>(scene->getChildByTag(kListTag)))
    list->setTouchEnabled(active);
}

void GoodsListLayer::onExit() {
  unscheduleUpdate();
  ShopListLayer::onExit();
}

// The pass's countdown; once it has run out the last text stays until the list is built again.
void GoodsListLayer::update(float dt) {
  (void)dt;
  // Only the pass counter needs a refresh on every frame; the other counters change in refreshBar
  // after a purchase.
  if (UserOptions::bypassExpired()) return;
  setCounter(bar(kPass), kPass + kStockLabelOffset, UserOptions::getBypassRemainTime(),
             kPassTitleWidth);
}
