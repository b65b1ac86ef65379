// Every shop screen and popup in both languages at the two phone sizes (and the desktop
// window's default size), drawn by the headless
// renderer: no picture is missing, and in Korean no label reads English except the shop's own
// fixed texts (stock and level counters, pack sizes, store prices and pack names). When
// ZB_SHOP_SHOTS names a directory the frames are written there as PNGs for checking by eye.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>

#include "ShopFixture.h"
#include "engine/scene/TextLabel.h"
#include "shop/CoinListLayer.h"
#include "shop/GoodsListLayer.h"

namespace shop_test {
namespace {

struct ScreenCase {
  engine::Size window;
  Language language;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.window.width << "x" << c.window.height << (c.language == kKorean ? " kr" : " en");
}

// The texts the shop shows as they stand in every language.
bool isFixedText(const std::string& text) {
  static const std::regex fixed(
      R"(MY ITEM \d+|LV \d|LV MAX|X1|X10|buy \d+ Golds|\$\d+\.\d\d|\+\d+|NEW|[\d:]*)");
  return std::regex_match(text, fixed);
}

bool hasLatinLetter(const std::string& text) {
  for (char ch : text)
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
  return false;
}

void forEachVisibleLabel(const engine::Node* node,
                         const std::function<void(const std::string&)>& f) {
  if (!node->isVisible()) return;
  if (auto* label = dynamic_cast<const engine::TextLabel*>(node)) f(label->getString());
  for (const auto& child : node->getChildren()) forEachVisibleLabel(child.get(), f);
}

class ShopScreens : public ShopTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  ShopScreens() : ShopTest(GetParam().window, true) {}

  void look(const std::string& name) {
    harness_.step(1.0f / 60, 2);
    SCOPED_TRACE(name);
    if (GetParam().language == kKorean) {
      forEachVisibleLabel(harness_.runningScene(), [](const std::string& text) {
        EXPECT_FALSE(hasLatinLetter(text) && !isFixedText(text))
            << "English on a Korean screen: " << text;
      });
    }
    const char* dir = std::getenv("ZB_SHOP_SHOTS");
    if (!dir || !*dir || !harness_.hasPixels()) return;
    std::filesystem::create_directories(dir);
    const ScreenCase& c = GetParam();
    const std::string file =
        std::string(dir) + "/shop_" + name + "_" + (c.language == kKorean ? "kr" : "en") + "_" +
        std::to_string(int(c.window.width)) + "x" + std::to_string(int(c.window.height)) + ".png";
    EXPECT_TRUE(harness_.screenshot(file)) << file;
  }

  void scrollToEnd(ShopListLayer* list) { list->setContentOffset(list->maxContainerOffset()); }
};

TEST_P(ShopScreens, EveryScreenAndPopup) {
  setLanguage(GetParam().language);
  UserOptions::updateGolds(4000);
  UserOptions::setItemCount(1, 3);
  UserOptions::setItemCount(GoodsListLayer::kJumpUpgrade, 1);
  UserOptions::setItemCount(GoodsListLayer::kHeartUpgrade, 3);
  UserOptions::updateBypassDate(2);
  UserOptions::setStage(0);

  open(PAGE_SHOP);
  look("before_level");
  auto* goods = dynamic_cast<GoodsListLayer*>(find({GoodsListLayer::kListTag}));
  ASSERT_NE(goods, nullptr);
  scrollToEnd(goods);
  look("before_level_end");
  goods->popupDescription(goods->menu()->getChildByTag(GoodsListLayer::kHearts + 200));
  look("description_hearts");
  goods->hideDescription(nullptr);
  goods->popupDescription(goods->menu()->getChildByTag(GoodsListLayer::kPass + 200));
  look("description_pass");
  goods->hideDescription(nullptr);
  dynamic_cast<ShopScene*>(layer())->goNext(nullptr);
  look("opening");

  gNow += 3 * 86400;  // the pass has run out
  UserOptions::setGameCoins(0);
  UserOptions::stopCountDown();
  open(PAGE_SHOP);
  dynamic_cast<ShopScene*>(layer())->goNext(nullptr);
  harness_.advance(0.3f);
  look("no_heart");

  open(PAGE_SIMPLE_SHOP);
  look("simple");
  open(PAGE_FACEBOOK_SHOP);
  look("facebook");
  open(PAGE_COIN_SHOP);
  look("coins");
  for (const auto& child : layer()->getChildren())
    if (auto* coins = dynamic_cast<CoinListLayer*>(child.get())) scrollToEnd(coins);
  look("coins_end");

  // Every picture and sheet frame the screens ask for is there.
  for (const char* module : {"missing picture", "[TextureCache]", "[FrameCache]", "[Sprite]"})
    EXPECT_EQ(countLog(module), 0) << module;
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ShopScreens,
                         testing::Values(ScreenCase{{480, 320}, kEnglish},
                                         ScreenCase{{480, 320}, kKorean},
                                         ScreenCase{{800, 480}, kEnglish},
                                         ScreenCase{{800, 480}, kKorean},
                                         ScreenCase{{960, 640}, kEnglish}),  // the desktop's
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(int(info.param.window.width)) + "x" +
                                  std::to_string(int(info.param.window.height)) +
                                  (info.param.language == kKorean ? "_kr" : "_en");
                         });

}  // namespace
}  // namespace shop_test
