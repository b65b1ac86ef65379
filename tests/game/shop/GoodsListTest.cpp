// The goods list in the shop before a level: purchases with and without enough gold, the
// upgrades up to their last level, the pass bought and extended, and the description popup
// that holds everything beneath it still.
#include <string>

#include "ShopFixture.h"
#include "engine/resources/Texture.h"
#include "engine/scene/TextLabel.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"
#include "shop/GoodsListLayer.h"

namespace shop_test {
namespace {

using G = GoodsListLayer;

class GoodsList : public ShopTest {
 protected:
  void SetUp() override {
    UserOptions::setStage(5);
    open(PAGE_SHOP);
  }

  GoodsListLayer* list() const { return dynamic_cast<GoodsListLayer*>(find({G::kListTag})); }
  engine::Node* button(int tag) const { return list()->menu()->getChildByTag(tag); }
  engine::Node* bar(int index) const { return list()->content()->getChildByTag(index); }
  std::string label(int index, int tag) const {
    engine::Node* b = bar(index);
    return b ? engine::Harness::labelText(b->getChildByTag(tag)) : "<no bar>";
  }
  std::string stock(int index) const { return label(index, index + G::kStockLabelOffset); }

  // Scrolls the list (as a drag would) so the bar of `index` sits in the middle of the view.
  void bringIntoView(int index) {
    const float barY = list()->content()->getPositionY() + bar(index)->getPositionY();
    list()->setContentOffset({0, list()->getViewSize().height / 2 - barY});
  }
  void press(int tag) {
    bringIntoView(tag % 100 % G::kPictureTagOffset);
    tap(button(tag));
  }
  void setGold(int gold) { UserOptions::updateGolds(gold - UserOptions::getGolds()); }
};

TEST_F(GoodsList, ABuyButtonTakesThePriceOrOpensTheCoinShop) {
  struct Case {
    int tag;
    int gold;
    int goldAfter;
    int gained;  // of the goods bought (hearts for index 0)
    bool coinShop;
  } cases[] = {
      {100, 399, 399, 0, true}, {100, 400, 0, 10, false},  // ten hearts for 400
      {0, 50, 0, 1, false},     {0, 49, 49, 0, true},      // one heart for 50
      {1, 100, 0, 1, false},    {101, 800, 0, 10, false}, {102, 1699, 1699, 0, true},
      {2, 200, 0, 1, false},    {3, 100, 0, 1, false},    {103, 800, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tag " + std::to_string(c.tag) + " with " + std::to_string(c.gold) + " gold");
    open(PAGE_SHOP);
    setGold(c.gold);
    const int index = c.tag % 100;
    const int before = UserOptions::getItemCount(index);
    press(c.tag);
    EXPECT_EQ(UserOptions::getGolds(), c.goldAfter);
    EXPECT_EQ(UserOptions::getItemCount(index), before + c.gained);
    EXPECT_EQ(runningPage(), c.coinShop ? PAGE_COIN_SHOP : PAGE_SHOP);
    if (!c.coinShop) {
      EXPECT_EQ(stock(index), "MY ITEM " + std::to_string(before + c.gained));
    }
  }
}

TEST_F(GoodsList, UpgradesClimbToTheirLastLevelAndStopSelling) {
  struct Case {
    int index;
    int prices[3];
  } cases[] = {{G::kJumpUpgrade, {400, 700, 1000}}, {G::kHeartUpgrade, {500, 800, 1200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("upgrade " + std::to_string(c.index));
    open(PAGE_SHOP);
    setGold(5000);
    EXPECT_EQ(stock(c.index), "");  // level 0 shows no level
    int gold = 5000;
    for (int level = 0; level < 3; ++level) {
      EXPECT_EQ(label(c.index, G::kNextLevelTag), "LV " + std::to_string(level + 1));
      EXPECT_EQ(label(c.index, G::kUpgradePriceTag), std::to_string(c.prices[level]));
      press(c.index);
      gold -= c.prices[level];
      EXPECT_EQ(UserOptions::getGolds(), gold);
      EXPECT_EQ(UserOptions::getItemCount(c.index), level + 1);
    }
    EXPECT_EQ(stock(c.index), "LV MAX");
    const engine::Node* maxBought = bar(c.index)->getChildByTag(c.index + G::kStockLabelOffset);
    const engine::Size boughtSize(maxBought->getContentSize().width * maxBought->getScaleX(),
                                  maxBought->getContentSize().height * maxBought->getScaleY());
    for (int tag : {G::kNextLevelTag, G::kUpgradeCoinTag, G::kUpgradePriceTag})
      EXPECT_FALSE(bar(c.index)->getChildByTag(tag)->isVisible()) << tag;
    EXPECT_FALSE(button(c.index)->isVisible());
    harness_.tap(centreOf(button(c.index)));  // where the button was: nothing is sold
    EXPECT_EQ(UserOptions::getGolds(), gold);

    open(PAGE_SIMPLE_SHOP);  // a list built later shows only the last level, at the same size
    EXPECT_EQ(stock(c.index), "LV MAX");
    const engine::Node* maxBuilt = bar(c.index)->getChildByTag(c.index + G::kStockLabelOffset);
    EXPECT_FLOAT_EQ(maxBuilt->getContentSize().width * maxBuilt->getScaleX(), boughtSize.width);
    EXPECT_FLOAT_EQ(maxBuilt->getContentSize().height * maxBuilt->getScaleY(), boughtSize.height);
    EXPECT_EQ(bar(c.index)->getChildByTag(G::kUpgradePriceTag), nullptr);
    EXPECT_EQ(button(c.index), nullptr);
  }
}

TEST_F(GoodsList, ThePassIsBoughtForADayAndExtendedByAWeek) {
  setGold(2000);
  EXPECT_EQ(label(G::kPass, 110), "");
  press(G::kPass);
  EXPECT_EQ(UserOptions::getGolds(), 1550);
  EXPECT_EQ(UserOptions::getBypassExpireDate(), gNow + 86400);
  EXPECT_EQ(label(G::kPass, 110), "1d 0:00:00 left");

  gNow += 100;  // the label counts down each frame
  harness_.step();
  EXPECT_EQ(label(G::kPass, 110), "23:58:20 left");

  press(G::kPass + 100);  // a week more, from the running pass's end
  EXPECT_EQ(UserOptions::getGolds(), 150);
  EXPECT_EQ(UserOptions::getBypassExpireDate(), gNow - 100 + 8 * 86400);
  EXPECT_EQ(label(G::kPass, 110), "7d 23:58:20 left");

  gNow += 9 * 86400;  // run out while the list is open: the last text stays
  harness_.step();
  EXPECT_EQ(label(G::kPass, 110), "7d 23:58:20 left");
  press(G::kPass + 100);  // 150 gold do not buy a week
  EXPECT_EQ(runningPage(), PAGE_COIN_SHOP);
}

std::string textureOf(const engine::Node* node) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "<none>";
}

TEST_F(GoodsList, APictureOpensItsDescription) {
  struct Case {
    int index;
    Language language;
    const char* picture;
    const char* description;
  } cases[] = {
      {G::kHearts, kEnglish, "c1.png", "itemdesc_0_en.png"},
      {G::kPass, kEnglish, "c10.png", "itemdesc_10_en.png"},
      {G::kHeartUpgrade, kEnglish, "c6.png", "itemdesc_5_en.png"},
      {G::kHearts, kKorean, "c1.png", "itemdesc_0_kr.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    setLanguage(c.language);
    open(PAGE_SIMPLE_SHOP);
    press(c.index + G::kPictureTagOffset);
    engine::Node* popup = find({G::kPopupTag});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), G::kPopupZOrder);
    std::vector<std::string> pictures;
    for (const auto& child : popup->getChildren()) pictures.push_back(textureOf(child.get()));
    EXPECT_NE(std::find_if(pictures.begin(), pictures.end(),
                           [&](const std::string& p) { return p.ends_with(c.picture); }),
              pictures.end());
    EXPECT_NE(std::find_if(pictures.begin(), pictures.end(),
                           [&](const std::string& p) { return p.ends_with(c.description); }),
              pictures.end());
  }
  EXPECT_EQ(countLog("missing picture"), 0);
}

// The description name is a localized text: its number is put in place of the placeholder and
// nothing else in it is read as a format.
TEST_F(GoodsList, TheDescriptionNameIsFilledByReplacingItsPlaceholder) {
  struct Case {
    const char* format;
    int number;
    const char* name;
    int warnings;
  } cases[] = {
      {"itemdesc_%d_en.png", 10, "itemdesc_10_en.png", 0},
      {"%s%n_%d_%x.png", 3, "%s%n_3_%x.png", 0},  // a hostile translation stays inert text
      {"%d_%d.png", 1, "1_%d.png", 0},            // one placeholder only
      {"itemdesc.png", 2, "itemdesc.png", 1},     // none: used as it is, said once
      {"", 0, "", 1},
  };
  for (const Case& c : cases) {
    logLines_.clear();
    EXPECT_EQ(GoodsListLayer::fillNumberPlaceholder(c.format, c.number), c.name) << c.format;
    EXPECT_EQ(countLog("no number placeholder"), c.warnings) << c.format;
  }
}

// Everything beneath the popup is still until its close button (or the back key) closes it:
// the list's buttons and scrolling, the scene's buttons and both widgets' plus buttons.
TEST_F(GoodsList, ThePopupHoldsTheScreenBeneathStill) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "closed by the back key" : "closed by its button");
    open(PAGE_SHOP);
    setGold(1000);
    const int hearts = UserOptions::getGameCoins();
    press(G::kHearts + G::kPictureTagOffset);
    ASSERT_NE(find({G::kPopupTag}), nullptr);

    harness_.tap(centreOf(button(G::kHearts)));  // a buy button of the list
    const float before = list()->getContentOffset().y;
    harness_.drag(centreOf(bar(G::kHearts)), centreOf(bar(G::kHearts)) + engine::Vec2(0, 60));
    harness_.step(1.0f / 60, 30);
    EXPECT_EQ(list()->getContentOffset().y, before);
    harness_.tap(centreOf(find({G::kSceneMenuTag})->getChildByTag(ShopScene::kNextButtonTag)));
    harness_.step();
    engine::Menu* plusButtons[] = {dynamic_cast<GoldBar*>(find({G::kGoldBarTag}))->buttonMenu(),
                                   dynamic_cast<GameCoin*>(find({G::kGameCoinTag}))->buttonMenu()};
    for (engine::Menu* plus : plusButtons) {
      ASSERT_FALSE(plus->getChildren().empty());
      tap(plus->getChildren().front().get());
    }
    EXPECT_EQ(UserOptions::getGolds(), 1000);
    EXPECT_EQ(UserOptions::getGameCoins(), hearts);
    EXPECT_EQ(runningPage(), PAGE_SHOP);

    if (byBackKey) {
      harness_.pressBack();
      harness_.step();
    } else {
      auto* close = dynamic_cast<engine::Menu*>(find({G::kPopupTag, G::kPopupMenuTag}));
      ASSERT_NE(close, nullptr);
      tap(close->getChildren().front().get());
    }
    EXPECT_EQ(find({G::kPopupTag}), nullptr);
    EXPECT_EQ(runningPage(), PAGE_SHOP);  // the back key only closed the popup
    bringIntoView(G::kHearts);
    tap(button(G::kHearts));
    EXPECT_EQ(UserOptions::getGolds(), 950);  // the list sells again
    EXPECT_EQ(UserOptions::getGameCoins(), hearts + 1);
  }
}

}  // namespace
}  // namespace shop_test
