// The coin shop: a pack's buy button asks the store, the store's report credits the pack once,
// and the back button returns to the screen the shop was opened from.
#include <sstream>
#include <string>

#include "ShopFixture.h"
#include "shop/CoinListLayer.h"
#include "shop/CoinPrice.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"
#include "shop/GoodsListLayer.h"

namespace shop_test {
namespace {

class CoinShop : public ShopTest {
 protected:
  CoinListLayer* list() const {
    engine::Node* shop = layer();
    if (!shop) return nullptr;
    for (const auto& child : shop->getChildren())
      if (auto* coins = dynamic_cast<CoinListLayer*>(child.get())) return coins;
    return nullptr;
  }

  engine::Node* backButton() const {
    for (const auto& child : layer()->getChildren())
      if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
        return menu->getChildByTag(CoinShopScene::kBackButtonTag);
    return nullptr;
  }

  void tapPack(int pack) {
    CoinListLayer* coins = list();
    ASSERT_NE(coins, nullptr);
    engine::Node* bar = coins->content()->getChildByTag(pack);
    const float barY = coins->content()->getPositionY() + bar->getPositionY();
    coins->setContentOffset({0, coins->getViewSize().height / 2 - barY});
    tap(coins->menu()->getChildByTag(pack));
  }

  // "t<pack>" taps a pack's buy button, "r<result>" is the store's report, "open" opens the
  // coin shop anew; returns the gold gained.
  int run(const std::string& steps) {
    const int before = UserOptions::getGolds();
    std::istringstream words(steps);
    std::string step;
    while (words >> step) {
      if (step == "open")
        open(PAGE_COIN_SHOP);
      else if (step[0] == 't')
        tapPack(std::stoi(step.substr(1)));
      else if (step[0] == 'r')
        PayResult::onStoreReport(std::stoi(step.substr(1)));  // what the pay entry does
    }
    return UserOptions::getGolds() - before;
  }
};

TEST_F(CoinShop, APackIsCreditedOnceForEachSuccessfulPurchase) {
  struct Case {
    const char* steps;
    int gained;
  } cases[] = {
      {"t0 r0", 1000},
      {"t1 r0", 3500},
      {"t2 r0", 7000},
      {"t3 r0", 15000},
      {"t4 r0", 35000},
      {"t0 r1", 0},           // cancelled or failed in the store
      {"t4 r1 r0", 35000},    // a failure leaves the purchase pending
      {"t0 r0 r0", 1000},     // the same success reported twice pays once
      {"t0 r0 t0 r0", 2000},  // two purchases pay twice
      {"t2 t4 r0", 35000},    // the last tap wins
      {"r0", 0},              // nothing pending: the last success was credited
      // A report that comes after the player left and opened the shop again still pays.
      {"t3 open r0", 15000},
      {"t1 r1 open open r0", 3500},
  };
  for (const Case& c : cases) {
    open(PAGE_COIN_SHOP);
    EXPECT_EQ(run(c.steps), c.gained) << c.steps;
  }
}

TEST_F(CoinShop, ABuyButtonAsksTheStoreForItsPackAndChangesNoGold) {
  std::vector<int> asked;
  harness_.host().registerMethod(HostCalls::kBrindoKast, HostCalls::kOnGooglePurchase.name,
                                 HostCalls::kOnGooglePurchase.signature,
                                 [&](const std::vector<engine::host::Arg>& args) {
                                   asked.push_back(std::get<int>(args.at(0)));
                                   return engine::host::CallResult{true, 0, {}};
                                 });
  open(PAGE_COIN_SHOP);
  EXPECT_EQ(run("t3 t1"), 0);
  EXPECT_EQ(asked, (std::vector<int>{3, 1}));
  // A report that arrives after the player left still credits the pack.
  open(PAGE_MAIN);
  EXPECT_EQ(run("r0"), 3500);
}

TEST_F(CoinShop, EachBarShowsItsPackAsItStands) {
  open(PAGE_COIN_SHOP);
  const char* gold[] = {"1000", "3500", "7000", "15000", "35000"};
  for (int pack = 0; pack < 5; ++pack) {
    engine::Node* bar = list()->content()->getChildByTag(pack);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(engine::Harness::labelText(bar->getChildByTag(CoinListLayer::kGoldLabelTag)),
              gold[pack]);
    EXPECT_EQ(engine::Harness::labelText(bar->getChildByTag(CoinListLayer::kPriceLabelTag)),
              getCoinPrice(pack));
  }
  EXPECT_EQ(getCoinPrice(0), "$0.99");
  EXPECT_EQ(getCoinDesc(4), "buy 35000 Golds");
  EXPECT_EQ(getCoinPrice(5), "");
  EXPECT_EQ(getCoinDesc(-1), "");
}

// The coin shop goes back to where it was opened from, built anew.
TEST_F(CoinShop, BackReturnsToTheScreenItWasOpenedFrom) {
  struct Case {
    int from;
    bool backKey;
  } cases[] = {{PAGE_SHOP, false}, {PAGE_SIMPLE_SHOP, false}, {PAGE_SHOP, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PageUtils::resetForTests();
    open(c.from);
    engine::WeakPtr<engine::Node> fromLayer(layer());
    auto* gold = dynamic_cast<GoldBar*>(find({GoodsListLayer::kGoldBarTag}));
    ASSERT_NE(gold, nullptr);
    tap(gold->buttonMenu()->getChildren().front().get());
    ASSERT_EQ(runningPage(), PAGE_COIN_SHOP);
    if (c.backKey) {
      harness_.pressBack();
      harness_.step();
    } else {
      tap(backButton());
    }
    EXPECT_EQ(runningPage(), c.from);
    EXPECT_EQ(fromLayer.get(), nullptr);  // a new screen, not the old one kept
    EXPECT_EQ(PageUtils::pageStack(), std::vector<int>{c.from});
  }
}

// The heart counter's plus button on the shop before a level opens the simple shop, whose back
// button returns to a new shop before a level; a purchase the gold does not cover on the way
// goes to the coin shop and back again.
TEST_F(CoinShop, TheWayBackThroughTheSimpleShop) {
  UserOptions::updateGolds(-UserOptions::getGolds());
  open(PAGE_SHOP);
  auto* hearts = dynamic_cast<GameCoin*>(find({GoodsListLayer::kGameCoinTag}));
  ASSERT_NE(hearts, nullptr);
  // Its upper half: the lower half lies on the back button's top edge, whose menu is asked first.
  harness_.tap(centreOf(hearts->buttonMenu()->getChildren().front().get()) + engine::Vec2(0, 8));
  harness_.step();
  ASSERT_EQ(runningPage(), PAGE_SIMPLE_SHOP);

  auto* goods = dynamic_cast<GoodsListLayer*>(find({GoodsListLayer::kListTag}));
  tap(goods->menu()->getChildByTag(GoodsListLayer::kPass));  // no gold for the pass
  ASSERT_EQ(runningPage(), PAGE_COIN_SHOP);
  EXPECT_EQ(PageUtils::pageStack(),
            (std::vector<int>{PAGE_SHOP, PAGE_SIMPLE_SHOP, PAGE_COIN_SHOP}));
  tap(backButton());
  EXPECT_EQ(runningPage(), PAGE_SIMPLE_SHOP);
  harness_.pressBack();
  harness_.step();
  EXPECT_EQ(runningPage(), PAGE_SHOP);
  EXPECT_EQ(PageUtils::pageStack(), std::vector<int>{PAGE_SHOP});
}

}  // namespace
}  // namespace shop_test
