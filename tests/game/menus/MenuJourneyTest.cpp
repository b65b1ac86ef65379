// A new player's way through the menus with the real shop screens: the splash, level select, the
// shop before a level and back, the trophy room, the simple shop, in both languages.
#include <string>
#include <vector>

#include "app/PageTable.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"
#include "game/menus/MenusFixture.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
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

// A record that has been played: 2 hearts with the refill countdown running, 11 of item 1 and 4
// of item 2 bought, a level played last and a continue point left by a lost run. Level select,
// the shop and the level find every picture they ask for, the player's among them.
TEST_P(MenuJourney, APlayedRecordOpensLevelSelectTheShopAndTheLevelWithEveryPicture) {
  std::vector<std::string> lines;
  struct SinkGuard {
    ~SinkGuard() { engine::setLogSink(nullptr); }
  } guard;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  UserOptions::setGameCoins(2);
  UserOptions::startCountDown();
  UserOptions::setItemCount(1, 11);
  UserOptions::setItemCount(2, 4);
  UserOptions::setLast(3);
  UserOptions::setContinueValue(12.5f, 4, 900);
  ASSERT_EQ(UserOptions::getItemCount(1), 11);
  ASSERT_EQ(UserOptions::getItemCount(2), 4);
  ASSERT_NE(UserOptions::getCountDownTimer(), -1) << "the refill countdown runs";

  harness_.run(PageUtils::buildPage(PAGE_MAIN));
  harness_.advance(MainLayer::kSplashSeconds + 0.1f);
  tapCentreOffset({-25, -25});  // start
  auto* levels = screen<LevelSelectLayer>();
  ASSERT_NE(levels, nullptr);
  tapNode(levels->levelMenu()->getChildByTag(3));
  ASSERT_NE(dynamic_cast<ShopScene*>(harness_.find({PAGE_SHOP})), nullptr);
  tapNode(harness_.find({PAGE_SHOP, GoodsListLayer::kSceneMenuTag, ShopScene::kNextButtonTag}));
  auto* level = dynamic_cast<GameLayer*>(harness_.find({GameLayer::kLayerTag}));
  ASSERT_NE(level, nullptr) << "the level after the shop";
  EXPECT_EQ(UserOptions::getGameCoins(), 1);
  harness_.advance(3.0f);  // past the level's start, where the player is placed

  ASSERT_NE(Player::current(), nullptr);
  EXPECT_EQ(Player::current()->getParent(), level->getCommonNode());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("no frame named"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuJourney, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "kr" : "en");
                         });

}  // namespace
