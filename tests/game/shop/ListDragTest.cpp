// Who gets a drag in the two shop lists: one that begins on a button belongs to the button and
// does not scroll; one that begins between buttons scrolls and presses nothing.
#include <string>

#include "ShopFixture.h"
#include "shop/CoinListLayer.h"
#include "shop/GoodsListLayer.h"

namespace shop_test {
namespace {

class ListDrag : public ShopTest {
 protected:
  explicit ListDrag(engine::Size window = {480, 320}) : ShopTest(window) {}

  // The list of the running shop screen.
  ShopListLayer* list() const {
    for (const auto& child : layer()->getChildren())
      if (auto* found = dynamic_cast<ShopListLayer*>(child.get())) return found;
    return nullptr;
  }
  // Whether anything was bought: gold spent in the goods list, a pack pending in the coin list.
  bool bought() const {
    return UserOptions::getGolds() != 1000 ||
           PayResult::pendingPurchase() != PayResult::kNoPurchase;
  }
};

TEST_F(ListDrag, ADragBelongsToWhereItBegan) {
  struct Case {
    int page;
    int barTag;
    int buttonTag;  // a buy button on that bar
    bool fromButton;
    engine::Vec2 move;  // how far the finger goes; it comes back when `back`
    bool back;
    bool scrolls;
    bool presses;
  } cases[] = {
      // a drag from a buy button holds the list still; it presses only when it ends on it
      {PAGE_SIMPLE_SHOP,
       GoodsListLayer::kHearts,
       GoodsListLayer::kHearts,
       true,
       {0, 60},
       false,
       false,
       false},
      {PAGE_SIMPLE_SHOP,
       GoodsListLayer::kHearts,
       GoodsListLayer::kHearts,
       true,
       {0, 60},
       true,
       false,
       true},
      {PAGE_COIN_SHOP, 1, 1, true, {0, 60}, false, false, false},
      {PAGE_COIN_SHOP, 1, 1, true, {0, 60}, true, false, true},
      // a drag from between the buttons scrolls and buys nothing
      {PAGE_SIMPLE_SHOP, GoodsListLayer::kHearts, -1, false, {0, 60}, false, true, false},
      {PAGE_COIN_SHOP, 1, -1, false, {0, 60}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + (c.fromButton ? " from a button" : " between") +
                 (c.back ? " and back" : ""));
    PayResult::clearPendingPurchase();
    UserOptions::updateGolds(1000 - UserOptions::getGolds());
    open(c.page);
    ShopListLayer* shopList = list();
    ASSERT_NE(shopList, nullptr);
    engine::Node* bar = shopList->content()->getChildByTag(c.barTag);
    const engine::Vec2 start =
        c.fromButton ? centreOf(shopList->menu()->getChildByTag(c.buttonTag)) : centreOf(bar);
    const float before = shopList->getContentOffset().y;

    harness_.touchDown(start);
    EXPECT_EQ(shopList->touchBelongsToMenu(), c.fromButton);
    for (int i = 1; i <= 6; ++i) {
      harness_.touchMove(start + c.move * (static_cast<float>(i) / 6));
      harness_.step();
    }
    if (c.back) {
      harness_.touchMove(start);
      harness_.step();
    }
    harness_.touchUp(c.back ? start : start + c.move);
    harness_.step(1.0f / 60, 60);  // any glide comes to rest

    EXPECT_EQ(shopList->getContentOffset().y != before, c.scrolls)
        << before << " -> " << shopList->getContentOffset().y;
    EXPECT_EQ(bought(), c.presses);
  }
}

// The list shows the top bar first and can be dragged up until the last bar is in view, on
// a phone-sized window and on a bigger one.
struct Phone {
  static constexpr engine::Size kWindow{480, 320};
};
struct Wide {
  static constexpr engine::Size kWindow{800, 480};
};

template <typename Window>
class ListReach : public ListDrag {
 protected:
  ListReach() : ListDrag(Window::kWindow) {}
};
using Windows = ::testing::Types<Phone, Wide>;
TYPED_TEST_SUITE(ListReach, Windows);

TYPED_TEST(ListReach, TheWholeListCanBeReachedAndNoMore) {
  struct Case {
    int page;
    int topBar;
    int lastBar;
  } cases[] = {{PAGE_SIMPLE_SHOP, GoodsListLayer::kPass, GoodsListLayer::kHeartUpgrade},
               {PAGE_COIN_SHOP, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    this->open(c.page);
    ShopListLayer* shopList = this->list();
    ASSERT_NE(shopList, nullptr);
    const float viewHeight = shopList->getViewSize().height;
    auto barInView = [&](int tag) {
      engine::Node* bar = shopList->content()->getChildByTag(tag);
      const float y = shopList->getContentOffset().y + shopList->content()->getPositionY() +
                      bar->getPositionY();
      const float half = bar->getContentSize().height / 2;
      return y - half >= 0 && y + half <= viewHeight;
    };
    EXPECT_TRUE(barInView(c.topBar));
    EXPECT_FALSE(barInView(c.lastBar));
    for (int i = 0; i < 12; ++i) {
      // Down the bars left of their middle, clear of every button.
      const engine::Vec2 from(shopList->content()->convertToWorldSpace({-60, 0}).x,
                              centreOf(shopList).y - 40);
      this->harness_.drag(from, from + engine::Vec2(0, 60), 6);
    }
    this->harness_.step(1.0f / 60, 60);
    EXPECT_TRUE(barInView(c.lastBar));
    EXPECT_EQ(shopList->getContentOffset().y, shopList->maxContainerOffset().y);
  }
}

}  // namespace
}  // namespace shop_test
