// Pictures of the level's display, panels, dialog and endings in both languages at the two phone
// sizes, for checking the layouts by eye. Written only when ZB_HUD_SHOTS names a directory, and
// only when the headless renderer draws pixels.
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "game/hud/LevelFixture.h"
#include "host/HostCalls.h"

namespace {

// One long test walks the game through its display, panels, shortfall dialog and endings and saves
// a picture at each stop, once for each pair of window size and language. SetUp() skips the test
// unless a directory is given and pixels can be drawn, then sets the language before any level
// opens. The stops share one player record, so items, hearts and the challenge flag set for one
// picture last until they are changed.
struct ShotCase {
  engine::Size window;
  int language;  // 0 English, 1 Korean
};

// gtest finds this by name and uses it to print the parameter in its messages.
void PrintTo(const ShotCase& c, std::ostream* out) {
  *out << c.window.width << "x" << c.window.height << (c.language == 1 ? " kr" : " en");
}

class HudScreenshots : public hud_test::LevelTest, public testing::WithParamInterface<ShotCase> {
 protected:
  HudScreenshots() : LevelTest(GetParam().window, true) {}

  void SetUp() override {
    // An unset and an empty variable both skip. A skip in SetUp() also keeps the test body from
    // running, so shoot() has a directory whenever it is called.
    const char* dir = std::getenv("ZB_HUD_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set ZB_HUD_SHOTS to a directory to write the pictures";
    if (!harness_.hasPixels()) GTEST_SKIP() << "no headless renderer here";
    dir_ = dir;
    std::filesystem::create_directories(dir_);
    const int language = GetParam().language;
    // The host's answer must be in place before setLocalizationData() asks for it. The lambda
    // copies the language because it is called after this block has ended.
    harness_.host().registerMethod(HostCalls::kBrindoKast, HostCalls::kGetLocalization.name,
                                   HostCalls::kGetLocalization.signature, [language](const auto&) {
                                     engine::host::CallResult r;
                                     r.intValue = language;
                                     return r;
                                   });
    UserOptions::setLocalizationData();
  }

  // The step draws the latest changes before the picture is taken. "pause" in Korean at 480 by 320
  // becomes pause_kr_480x320.png.
  void shoot(const std::string& name) {
    harness_.step();
    const ShotCase& c = GetParam();
    const std::string file = dir_ + "/" + name + "_" + (c.language == 1 ? "kr" : "en") + "_" +
                             std::to_string(int(c.window.width)) + "x" +
                             std::to_string(int(c.window.height)) + ".png";
    EXPECT_TRUE(harness_.screenshot(file)) << file;
  }
  // A new run of the level, from its start.
  GameLayer* fresh(int level, float seconds = 1.0f) {
    // Without this, the run could pick up values kept from the one before.
    UserOptions::clearContinueValue();
    return openLevel(level, seconds);
  }
  std::string dir_;
};

TEST_P(HudScreenshots, DisplayPanelsDialogAndEndings) {
  for (int item = 1; item <= 3; ++item) UserOptions::setItemCount(item, 2);
  UserOptions::setItemCount(3, -1);
  GameLayer* game = fresh(0, 2.0f);
  tap(itemButton(1));
  harness_.step(1.0f / 60, 40);
  shoot("display_item");

  game->pauseClick(nullptr);
  // Panels bring in their menus with a delay; half a second is enough for the buttons to be in the
  // picture.
  harness_.advance(0.5f);
  shoot("pause");
  game->helpClick(nullptr);
  shoot("help0");
  // Eight presses lead from help page 0 to page 8.
  for (int page = 1; page < 9; ++page) game->showNextHelp(nullptr);
  shoot("help8");

  UserOptions::setItemCount(4, 3);
  UserOptions::setItemCount(5, 3);
  UserOptions::setGameCoins(4);
  UserOptions::removeGameCoin();  // three hearts and the refill countdown running
  fresh(3)->playerDeath();
  harness_.advance(0.5f);
  shoot("lost_plain");

  // Same level and same death as for lost_plain; the stock of item 5 is what was changed in
  // between.
  UserOptions::setItemCount(5, -3);
  fresh(3)->playerDeath();
  harness_.advance(0.5f);
  shoot("lost_offer");

  // Set before the level opens and cleared after the picture, so that the later runs are ordinary
  // ones.
  UserOptions::setIsOnChallenge(true);
  fresh(0)->playerDeath();
  harness_.advance(0.5f);
  shoot("lost_challenge");
  UserOptions::setIsOnChallenge(false);

  // With no heart left, the replay button opens the shortfall dialog instead of a new run. The 0.3
  // s wait outlasts the 0.2 s its buttons take to show.
  UserOptions::setGameCoins(0);
  fresh(3)->playerDeath();
  tapPanelButton("BTN_REPLAY");
  harness_.advance(0.3f);
  shoot("shortfall");
  UserOptions::setGameCoins(5);

  for (int ending = 1; ending <= 2; ++ending) {
    // Level 31 is the last one, so its next-stage button leads to an ending; the number given to
    // playerPass() picks which.
    GameLayer* last = fresh(31);
    last->playerPass(ending);
    harness_.advance(2.1f);
    if (ending == 1) shoot("won_stamp_banner");
    tapPanelButton("BTN_NEXTSTAGE");
    shoot(ending == 1 ? "ending_true" : "ending_happy");
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, HudScreenshots,
                         testing::Values(ShotCase{{480, 320}, 0}, ShotCase{{480, 320}, 1},
                                         ShotCase{{800, 480}, 0}, ShotCase{{800, 480}, 1}),
                         [](const testing::TestParamInfo<ShotCase>& info) {
                           // gtest allows only letters, digits and underscores in these names, and
                           // they must differ: 480x320_en, 480x320_kr and so on.
                           return std::to_string(int(info.param.window.width)) + "x" +
                                  std::to_string(int(info.param.window.height)) +
                                  (info.param.language == 1 ? "_kr" : "_en");
                         });

}  // namespace
