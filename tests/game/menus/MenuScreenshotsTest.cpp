// Pictures of every menu screen and board in both languages at the two phone sizes, for
// checking the layouts by eye. Written only when ZB_MENU_SHOTS names a directory, and only when
// the headless renderer draws pixels.
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/scene/Menu.h"
#include "engine/storage/KeyValueStore.h"
#include "game/menus/MenusFixture.h"

namespace {

// Walks the menus once for each window size and language and saves a PNG of each state on the way.
// A ShotCase reaches the fixture's constructor, which builds the harness at that size. The test
// then sets the language and fills the record before it opens a page, and shoot() writes each
// picture into dir_, so dir_ has to be set before the first shot.
struct ShotCase {
  engine::Size window;
  int language;  // 0 English, 1 Korean
};

void PrintTo(const ShotCase& c, std::ostream* out) {
  *out << c.window.width << "x" << c.window.height << (c.language == 1 ? " kr" : " en");
}

class MenuScreenshots : public menus_test::MenusTest, public testing::WithParamInterface<ShotCase> {
 protected:
  // The true asks the harness for its pixel renderer; the fixture's default is off.
  MenuScreenshots() : MenusTest(GetParam().window, true) {}

  void shoot(const std::string& name) {
    harness_.step(menus_test::kFrame);
    const ShotCase& c = GetParam();
    // Size and language go into the name, as in main_kr_800x480.png, so the four cases can share
    // one directory without overwriting each other.
    const std::string file = dir_ + "/" + name + "_" + (c.language == 1 ? "kr" : "en") + "_" +
                             std::to_string(int(c.window.width)) + "x" +
                             std::to_string(int(c.window.height)) + ".png";
    EXPECT_TRUE(harness_.screenshot(file)) << file;
  }
  std::string dir_;
};

TEST_P(MenuScreenshots, EveryScreenAndBoard) {
  const char* dir = std::getenv("ZB_MENU_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set ZB_MENU_SHOTS to a directory to write the pictures";
  if (!harness_.hasPixels()) GTEST_SKIP() << "no headless renderer here";
  dir_ = dir;
  std::filesystem::create_directories(dir_);
  setLanguage(GetParam().language);
  UserOptions::store()->setStringForKey("level9", "0,1,3,2");
  UserOptions::store()->flush();
  UserOptions::setScore(123450, 9);
  UserOptions::setThopy(14, true);

  open(PAGE_MAIN);
  shoot("splash");
  harness_.advance(MainLayer::kSplashSeconds + 0.1f);
  harness_.advance(1.0f);
  shoot("main");
  auto* menu = screen<MainLayer>();
  menu->menuHelpClick(nullptr);
  shoot("main_help0");
  for (int i = 0; i < 8; ++i) menu->showNextHelp(nullptr);
  shoot("main_help8");
  harness_.pressBack();
  menu->menuInviteClick(nullptr);
  shoot("main_invite");
  menu->hideInviteConfirm(nullptr);

  UserOptions::setLast(9);
  open(PAGE_LEVEL_SELECT);
  shoot("levelselect_stage2");
  screen<LevelSelectLayer>()->swipOratation(-1);
  // A quarter of a second catches the slide on its way; the next picture comes half a second
  // later, 0.75 s after the swipe.
  harness_.advance(0.25f);
  shoot("levelselect_sliding");
  harness_.advance(0.5f);
  shoot("levelselect_stage3");

  open(PAGE_TROPHY);
  shoot("trophies");
  // The handler is called directly, with trophy 14's own button as the sender.
  screen<ThophyLayer>()->menuAwardClick(screen<ThophyLayer>()->awardMenu()->getChildByTag(14));
  shoot("trophies_description");
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, MenuScreenshots,
                         testing::Values(ShotCase{{480, 320}, 0}, ShotCase{{480, 320}, 1},
                                         ShotCase{{800, 480}, 0}, ShotCase{{800, 480}, 1}),
                         [](const testing::TestParamInfo<ShotCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // space that PrintTo() writes cannot be used here.
                           return std::to_string(int(info.param.window.width)) + "x" +
                                  std::to_string(int(info.param.window.height)) +
                                  (info.param.language == 1 ? "_kr" : "_en");
                         });

}  // namespace
