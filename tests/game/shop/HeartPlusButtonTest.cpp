// The heart counter's plus button is drawn over the corner of the back button on the shop before
// a level and on the Facebook shop: a tap anywhere on its picture opens the simple shop (and the
// Facebook shop stays in challenge mode), at both phone sizes.
#include <ostream>
#include <string>

#include "ShopFixture.h"
#include "shop/GameCoin.h"

namespace shop_test {
namespace {

class HeartPlusButton : public ShopTest, public testing::WithParamInterface<engine::Size> {
 protected:
  HeartPlusButton() : ShopTest(GetParam()) {}

  GameCoin* heartCounter() const {
    for (const auto& child : layer()->getChildren())
      if (auto* coin = dynamic_cast<GameCoin*>(child.get())) return coin;
    return nullptr;
  }
};

TEST_P(HeartPlusButton, EveryPointOfItsPictureOpensTheSimpleShop) {
  constexpr int kSteps = 4;  // a 5 × 5 grid from edge to edge, a tenth of a point inside
  for (int page : {PAGE_SHOP, PAGE_FACEBOOK_SHOP}) {
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = 0; j <= kSteps; ++j) {
        UserOptions::setIsOnChallenge(page == PAGE_FACEBOOK_SHOP);
        open(page);
        GameCoin* coin = heartCounter();
        ASSERT_NE(coin, nullptr);
        ASSERT_FALSE(coin->buttonMenu()->getChildren().empty());
        const engine::Node* plus = coin->buttonMenu()->getChildren().front().get();
        const engine::Size size = plus->getContentSize();
        const engine::Vec2 local(0.1f + (size.width - 0.2f) * i / kSteps,
                                 0.1f + (size.height - 0.2f) * j / kSteps);
        const engine::Vec2 at =
            plus->getParent()->convertToWorldSpace(plus->getBoundingBox().origin +
                                                   engine::Vec2(local.x * plus->getScaleX(),
                                                                local.y * plus->getScaleY()));
        SCOPED_TRACE(testing::Message() << "page " << page << " at (" << at.x << ", " << at.y
                                        << ")");
        harness_.tap(at);
        harness_.step();
        EXPECT_EQ(runningPage(), PAGE_SIMPLE_SHOP);
        EXPECT_EQ(UserOptions::isOnChallenge(), page == PAGE_FACEBOOK_SHOP);
      }
    }
  }
  UserOptions::setIsOnChallenge(false);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, HeartPlusButton,
                         testing::Values(engine::Size{480, 320}, engine::Size{800, 480}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                           return std::to_string(int(info.param.width)) + "x" +
                                  std::to_string(int(info.param.height));
                         });

}  // namespace
}  // namespace shop_test
