// A new player's way through the menus with the real shop screens: the splash, level select, the
// shop before a level and back, the trophy room, the simple shop, in both languages.
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"
#include "game/menus/MenusFixture.h"
#include "shell/PageTable.h"
#include "shop/GoodsListLayer.h"
#include "shop/ShopScene.h"

using menus_test::kFrame;

namespace {

class MenuJourney : public menus_test::MenusTest, public testing::WithParamInterface<int> {
 protected:
  MenuJourney() {
    PageTable::installPages();  // every real screen, as the launch has them
    setLanguage(GetParam());
  }
  void tapCentreOffset(engine::Vec2 offset) {
    engine::Scene* scene = harness_.runningScene();
    tapDesign(scene->getChildren().front().get(), offset);
  }
};

TEST_P(MenuJourney, SplashLevelSelectShopTrophiesAndBack) {
  harness_.run(PageUtils::buildPage(PAGE_MAIN));  // the launch runs the first scene itself
  harness_.advance(MainLayer::kSplashSeconds + 0.1f);
  ASSERT_NE(screen<MainLayer>()->mainMenu(), nullptr);
  EXPECT_EQ(harness_.find({PAGE_MAIN}), screen<MainLayer>()) << "each screen is found by its page";

  tapCentreOffset({-25, -25});  // start
  auto* levels = screen<LevelSelectLayer>();
  ASSERT_NE(levels, nullptr);
  tapNode(levels->levelMenu()->getChildByTag(3));
  EXPECT_EQ(UserOptions::getStage(), 3);
  auto* shop = dynamic_cast<ShopScene*>(harness_.find({PAGE_SHOP}));
  ASSERT_NE(shop, nullptr) << "the shop before a level";

  tapNode(harness_.find({PAGE_SHOP, GoodsListLayer::kSceneMenuTag, ShopScene::kBackButtonTag}));
  ASSERT_NE(screen<LevelSelectLayer>(), nullptr);
  harness_.pressBack();
  harness_.step(kFrame);
  ASSERT_NE(screen<MainLayer>(), nullptr);
  EXPECT_NE(screen<MainLayer>()->mainMenu(), nullptr) << "no second splash";

  tapCentreOffset({100, -20});  // trophies
  ASSERT_NE(screen<ThophyLayer>(), nullptr);
  harness_.pressBack();
  harness_.step(kFrame);
  ASSERT_NE(screen<MainLayer>(), nullptr);

  tapCentreOffset({45, 70});  // shop
  ASSERT_NE(harness_.find({PAGE_SIMPLE_SHOP}), nullptr) << "the simple shop";
  harness_.pressBack();
  harness_.step(kFrame);
  EXPECT_NE(screen<MainLayer>(), nullptr) << "the simple shop goes back where it came from";
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuJourney, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "kr" : "en");
                         });

}  // namespace
