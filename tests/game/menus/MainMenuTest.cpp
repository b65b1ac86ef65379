// The main menu as a player meets it: the splash once per process, every button, the help
// pages, the invitation dialog, the switches and the back key.
#include <ostream>

#include "engine/scene/Menu.h"
#include "engine/scene/ToggleButton.h"
#include "game/menus/MenusFixture.h"

using menus_test::kFrame;
using menus_test::Kind;

namespace {

// Where the menu places its buttons, as offsets from the window centre.
const engine::Vec2 kStart{-25, -25}, kTrophies{100, -20}, kQuit{219, 139}, kHelp{191, 0},
    kShop{45, 70}, kFacebook{-204, -135}, kMusic{160, -100}, kSound{200, -100}, kChallenge{190, 70},
    kInvite{155, 125};
// The heart counter's plus button (the counter at design point (270, 24), its button 170 right).
const engine::Vec2 kHeartPlus{30 + 170, -136};
// The boards' own buttons.
const engine::Vec2 kContinue{125, -80}, kInviteClose{140, 70}, kInviteFacebook{-80, -30},
    kInviteKakao{70, -30};

// Every case runs on both phone sizes: the menu is laid out in the design and scaled.
struct PhoneSize {
  engine::Size window;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of PhoneSize.
// Failures then name the window, such as 480x320, instead of dumping bytes.
void PrintTo(const PhoneSize& size, std::ostream* out) {
  *out << size.window.width << "x" << size.window.height;
}

// Each test runs once for every size listed at the end of the file. Buttons are pressed by design
// offset and converted for the window, so the same constants serve all sizes.
class MainMenu : public menus_test::MenusTest, public testing::WithParamInterface<PhoneSize> {
 protected:
  MainMenu() : MenusTest(GetParam().window) {}
  // The title, past the splash of the first visit.
  MainLayer* showTitle() {
    // Waits out the splash whether or not one plays, so a test can call this again after the first
    // visit has used it up.
    open(PAGE_MAIN);
    harness_.advance(MainLayer::kSplashSeconds + 0.1f);
    return menu();
  }
  // Null once another page is running, which the tests use to see that the menu was left.
  MainLayer* menu() const { return screen<MainLayer>(); }
  void tap(engine::Vec2 offset) { tapDesign(menu(), offset); }
  // A board's menu lives on its backdrop.
  engine::Menu* boardMenu(int backdropTag, int menuTag) const {
    // Null both when the board is closed and when the backdrop holds no such menu, so one check
    // covers a board that has gone away.
    engine::Node* backdrop = menu()->getChildByTag(backdropTag);
    return backdrop ? dynamic_cast<engine::Menu*>(backdrop->getChildByTag(menuTag)) : nullptr;
  }
  bool helpOpen() const { return menu()->getChildByTag(MainLayer::kTagHelpBackdrop) != nullptr; }
  bool inviteOpen() const {
    return menu()->getChildByTag(MainLayer::kTagInviteBackdrop) != nullptr;
  }
  // Compares the shown page with every help frame and returns the name that fits. A closed board
  // or an unknown picture gives an empty string.
  std::string helpPageFrame() const {
    engine::Node* backdrop = menu()->getChildByTag(MainLayer::kTagHelpBackdrop);
    auto* page =
        backdrop ? dynamic_cast<engine::Sprite*>(backdrop->getChildByTag(MainLayer::kTagHelpPage))
                 : nullptr;
    for (int i = 0; i < MainLayer::kHelpPageCount; ++i) {
      std::string name = "Help" + std::to_string(i) + ".png";
      if (page && page->isFrameDisplayed(engine::FrameCache::getInstance()->findSpriteFrame(name)))
        return name;
    }
    return "";
  }
};

}  // namespace

// The first check falls 0.1 s before the splash ends, and the next 0.2 s carry it 0.1 s past the
// end. The second visit comes after another page, so the splash must be remembered outside the
// menu's own layer.
TEST_P(MainMenu, SplashPlaysForFiveSecondsOnlyOnTheFirstVisit) {
  open(PAGE_MAIN);
  ASSERT_NE(menu(), nullptr);
  EXPECT_NE(menu()->getChildByTag(MainLayer::kTagSplashLogo), nullptr);
  harness_.advance(MainLayer::kSplashSeconds - 0.1f);
  EXPECT_EQ(menu()->mainMenu(), nullptr) << "the title waits for the splash";
  EXPECT_TRUE(harness_.audio().currentMusic().empty());
  harness_.advance(0.2f);
  ASSERT_NE(menu()->mainMenu(), nullptr);
  EXPECT_EQ(harness_.audio().currentMusic(), "bgm/background.mp3");

  tap(kStart);
  ASSERT_NE(screen<LevelSelectLayer>(), nullptr);
  open(PAGE_MAIN);
  EXPECT_EQ(menu()->getChildByTag(MainLayer::kTagSplashLogo), nullptr);
  EXPECT_NE(menu()->mainMenu(), nullptr) << "later visits show the title at once";
}

// No title menu exists yet at this point, so the key has to work without it.
TEST_P(MainMenu, BackKeyDuringTheSplashAsksTheHostToConfirmQuitting) {
  open(PAGE_MAIN);
  harness_.pressBack();
  ASSERT_EQ(hostCalls("onConfirm"), 1u);
  EXPECT_EQ(std::get<int>(harness_.host().callsTo("onConfirm")[0].args[0]), 0);
}

// Every row presses one button on a fresh title and checks all the effects together: page, social
// commands, other host call, clicks and the challenge flag. The logged-out challenge row is the
// odd one, asking for a login without a click.
TEST_P(MainMenu, EachButtonLeadsWhereItSays) {
  struct Case {
    const char* name;
    engine::Vec2 button;
    bool loggedIn;
    int page;                   // the page opened, 0 for none
    std::vector<int> facebook;  // social commands sent
    const char* hostMethod;     // another host call made, or null
    size_t clicks;
    bool challenge;  // the challenge flag afterwards
  };
  const Case cases[] = {
      {"start", kStart, false, PAGE_LEVEL_SELECT, {}, nullptr, 1, false},
      {"trophies", kTrophies, false, PAGE_TROPHY, {}, nullptr, 1, false},
      {"shop", kShop, false, PAGE_SIMPLE_SHOP, {}, nullptr, 1, false},
      {"facebook logged out", kFacebook, false, 0, {FBDelegate::kLogin}, nullptr, 1, false},
      {"facebook logged in", kFacebook, true, 0, {FBDelegate::kShowInbox}, nullptr, 1, false},
      {"challenge logged out", kChallenge, false, 0, {FBDelegate::kLogin}, nullptr, 0, false},
      {"challenge logged in", kChallenge, true, PAGE_FACEBOOK_SHOP, {}, nullptr, 1, true},
      {"quit", kQuit, false, 0, {}, "onConfirm", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pages pushed by the row before must not count towards this one.
    PageUtils::resetForTests();
    setLoggedIn(c.loggedIn);
    // Starts as the opposite of what the row expects, so the flag can match only if the button
    // wrote it. Start must turn true into false, and the challenge button false into true.
    UserOptions::setIsOnChallenge(!c.challenge);
    showTitle();
    // Cleared once the title is up, so whatever opening the menu sent or played is left out of the
    // counts.
    harness_.host().clearCalls();
    harness_.audio().clear();

    tap(c.button);
    EXPECT_EQ(topPage(), c.page == 0 ? PAGE_MAIN : c.page);
    if (c.page == 0) {
      EXPECT_NE(menu(), nullptr) << "stays on the main menu";
    }
    // The whole list is compared, so a row with no commands also proves that none was sent.
    EXPECT_EQ(facebookCommands(), c.facebook);
    if (c.hostMethod) {
      EXPECT_EQ(hostCalls(c.hostMethod), 1u);
    }
    EXPECT_EQ(clicks(), c.clicks);
    // The flag is checked just for the two buttons that lead towards a level.
    if (c.page == PAGE_LEVEL_SELECT || c.page == PAGE_FACEBOOK_SHOP) {
      EXPECT_EQ(UserOptions::isOnChallenge(), c.challenge);
    }
  }
}

TEST_P(MainMenu, HeartCounterPlusOpensTheSimpleShop) {
  showTitle();
  tap(kHeartPlus);
  EXPECT_EQ(topPage(), PAGE_SIMPLE_SHOP);
}

// Continue is tapped eight times to go from page 0 to page 8, and the ninth tap closes the board.
TEST_P(MainMenu, HelpShowsNinePagesThenCloses) {
  showTitle();
  tap(kHelp);
  ASSERT_TRUE(helpOpen());
  EXPECT_NE(boardMenu(MainLayer::kTagHelpBackdrop, MainLayer::kTagHelpMenu), nullptr);
  EXPECT_TRUE(MainLayer::isBoardOpen());
  EXPECT_EQ(helpPageFrame(), "Help0.png");

  for (int page = 1; page < MainLayer::kHelpPageCount; ++page) {
    tap(kContinue);
    EXPECT_EQ(helpPageFrame(), "Help" + std::to_string(page) + ".png");
  }
  // On the last page the same button closes the board, and its menu goes with the backdrop.
  tap(kContinue);
  EXPECT_FALSE(helpOpen());
  EXPECT_EQ(boardMenu(MainLayer::kTagHelpBackdrop, MainLayer::kTagHelpMenu), nullptr);
  EXPECT_FALSE(MainLayer::isBoardOpen());
  EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("HelpSheet.png"), nullptr)
      << "paging to the end unloads the help sheet";

  tap(kHelp);
  EXPECT_EQ(helpPageFrame(), "Help0.png") << "it opens on the first page again";
}

// One back press closes one board. Two boards take two presses with no question to the host, and
// only the third press asks to quit.
TEST_P(MainMenu, BackKeyClosesTheBoardsBeforeAskingToQuit) {
  showTitle();
  tap(kHelp);
  // Turns one page, so the board is closed part way and not from its last page.
  tap(kContinue);
  harness_.pressBack();
  EXPECT_FALSE(helpOpen());
  EXPECT_FALSE(MainLayer::isBoardOpen());
  EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("HelpSheet.png"), nullptr)
      << "closing early keeps the sheet";

  tap(kInvite);
  ASSERT_TRUE(inviteOpen());
  harness_.pressBack();
  EXPECT_FALSE(inviteOpen());
  EXPECT_EQ(boardMenu(MainLayer::kTagInviteBackdrop, MainLayer::kTagInviteMenu), nullptr);
  EXPECT_FALSE(MainLayer::isBoardOpen());
  // Covers both presses above, since the host's calls have not been cleared in this test.
  EXPECT_EQ(hostCalls("onConfirm"), 0u);

  harness_.pressBack();
  EXPECT_EQ(hostCalls("onConfirm"), 1u);
}

// The two invitations travel differently: one as a social command, the other as a host call of its
// own.
TEST_P(MainMenu, InvitationDialogSendsEitherInvitationAndStaysUntilClosed) {
  showTitle();
  tap(kInvite);
  ASSERT_TRUE(inviteOpen());
  ASSERT_NE(boardMenu(MainLayer::kTagInviteBackdrop, MainLayer::kTagInviteMenu), nullptr);
  EXPECT_TRUE(MainLayer::isBoardOpen());

  tap(kInviteFacebook);
  EXPECT_EQ(facebookCommands(), std::vector<int>{FBDelegate::kInviteFriends});
  tap(kInviteKakao);
  EXPECT_EQ(hostCalls("sendInviteOnKakao"), 1u);
  EXPECT_TRUE(inviteOpen()) << "inviting does not close the dialog";

  // The invitation buttons may have clicked; what is counted below is the close button alone.
  harness_.audio().clear();
  tap(kInviteClose);
  EXPECT_FALSE(inviteOpen());
  EXPECT_FALSE(MainLayer::isBoardOpen());
  EXPECT_EQ(clicks(), 0u) << "closing plays no click";
}

// Taps the place of every menu button while a board is open, then checks that the page stack, the
// host's calls and the settings are as they were.
TEST_P(MainMenu, NothingUnderAnOpenBoardReacts) {
  const engine::Vec2 beneath[] = {kStart, kTrophies, kQuit,      kHelp,   kShop,     kFacebook,
                                  kMusic, kSound,    kChallenge, kInvite, kHeartPlus};
  // Logged in, the challenge button would open a page and the Facebook button would send a
  // command, so a tap that got through would leave a trace.
  setLoggedIn(true);
  struct Board {
    engine::Vec2 opener;
    int backdropTag, menuTag;
  };
  for (const Board& board :
       {Board{kHelp, MainLayer::kTagHelpBackdrop, MainLayer::kTagHelpMenu},
        Board{kInvite, MainLayer::kTagInviteBackdrop, MainLayer::kTagInviteMenu}}) {
    // The menu is opened afresh for each board, so the second starts from a title with nothing
    // over it.
    showTitle();
    tap(board.opener);
    ASSERT_TRUE(MainLayer::isBoardOpen());
    engine::Menu* ownMenu = boardMenu(board.backdropTag, board.menuTag);
    ASSERT_NE(ownMenu, nullptr);
    // Taken after the board has opened and before the first tap, as the state that must survive.
    const bool music = UserOptions::getMusic(), sound = UserOptions::getSe();
    const size_t musicSwitchState = menu()->musicSwitch()->getSelectedIndex();
    const std::vector<int> stack = PageUtils::pageStack();
    harness_.host().clearCalls();
    for (const engine::Vec2& button : beneath) {
      SCOPED_TRACE(testing::Message() << "button at " << button.x << "," << button.y);
      // A touch made only to ask the board's menu what lies at this point. It is never sent, so it
      // presses nothing.
      const engine::Touch probe(0, windowPointOf(menu(), button));
      if (ownMenu->itemForTouch(&probe)) continue;  // the board's own button is there
      // The whole stack is compared after every tap, so a page opened by one button is reported
      // under that button.
      tap(button);
      EXPECT_EQ(PageUtils::pageStack(), stack);
      EXPECT_NE(menu(), nullptr);
    }
    EXPECT_EQ(hostCalls("onConfirm"), 0u);
    EXPECT_TRUE(facebookCommands().empty());
    EXPECT_EQ(UserOptions::getMusic(), music);
    EXPECT_EQ(UserOptions::getSe(), sound);
    EXPECT_EQ(menu()->musicSwitch()->getSelectedIndex(), musicSwitchState);
    // Closing the board also shows that the taps before it left the board itself working.
    harness_.pressBack();
    EXPECT_FALSE(MainLayer::isBoardOpen());
  }
}

// A click follows the effects setting as it was before the press. Turning effects off therefore
// still gives 1 click, and turning them on gives 0.
TEST_P(MainMenu, SwitchesShowTheSettingAndApplyItAtOnce) {
  struct Case {
    const char* name;
    bool music, sound;  // the settings before
    engine::Vec2 press;
    bool musicAfter, soundAfter;
    const char* musicPlaying;  // afterwards; empty for none
    size_t clicks;
  };
  const Case cases[] = {
      {"music off", true, true, kMusic, false, true, "", 1},
      {"music on", false, true, kMusic, true, true, "bgm/background.mp3", 1},
      {"effects off: still clicks", true, true, kSound, true, false, "bgm/background.mp3", 1},
      {"effects on: silent", true, false, kSound, true, true, "bgm/background.mp3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageUtils::resetForTests();
    // Forgets the music of the row before, which would otherwise still be reported as current.
    SoundUtils::resetForTests();
    UserOptions::setMusic(c.music);
    UserOptions::setSe(c.sound);
    // Cleared before the title opens, so a row with music off can show that opening it starts
    // none.
    harness_.audio().clear();
    showTitle();
    // Index 0 is the switch's on side and 1 its off side.
    EXPECT_EQ(menu()->musicSwitch()->getSelectedIndex(), c.music ? 0u : 1u);
    EXPECT_EQ(menu()->soundSwitch()->getSelectedIndex(), c.sound ? 0u : 1u);
    if (!c.music) {
      EXPECT_EQ(harness_.audio().count(Kind::PlayMusic), 0u) << "no music while off";
    }
    // Cleared a second time so the click count starts at the press.
    harness_.audio().clear();

    tap(c.press);
    EXPECT_EQ(UserOptions::getMusic(), c.musicAfter);
    EXPECT_EQ(UserOptions::getSe(), c.soundAfter);
    EXPECT_EQ(menu()->musicSwitch()->getSelectedIndex(), c.musicAfter ? 0u : 1u);
    EXPECT_EQ(menu()->soundSwitch()->getSelectedIndex(), c.soundAfter ? 0u : 1u);
    // The sound code's own record must be empty after music is switched off, and must name the
    // track again after it is switched on.
    EXPECT_EQ(SoundUtils::currentMusic(), c.musicPlaying);
    EXPECT_EQ(clicks(), c.clicks);
  }
}

// A move lasts 6 x 0.2 + 1.5 = 2.7 s and all three last 8.1 s. So 2.6 s still shows the first
// move's last frame and 2.8 s the second's first. 8.2 s and 9.4 s repeat the frames of 0.1 s and
// 1.3 s, which shows that the cycle starts over.
TEST_P(MainMenu, TitleLogoPlaysItsThreeMovesForever) {
  open(PAGE_MAIN);
  // Exactly the splash's length, without the margin of showTitle(), because the times below count
  // from the moment the title appears.
  harness_.advance(MainLayer::kSplashSeconds);
  ASSERT_NE(menu()->titleLogo(), nullptr);
  // Each move: six frames of 0.2 s keeping the last, then 1.5 s still.
  const struct {
    float at;  // seconds since the title showed
    const char* frame;
  } cases[] = {
      {0.1f, "MainUI-logo6a.png"}, {0.5f, "MainUI-logo2.png"},  {1.3f, "MainUI-logo4b.png"},
      {2.6f, "MainUI-logo4b.png"}, {2.8f, "MainUI-logo4a.png"}, {4.0f, "MainUI-logo5b.png"},
      {6.7f, "MainUI-logo6b.png"}, {8.2f, "MainUI-logo6a.png"}, {9.4f, "MainUI-logo4b.png"}};
  float now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << " s");
    // The times are absolute, so only the difference is advanced: from 0.1 s to 0.5 s is 0.4 s.
    harness_.advance(c.at - now);
    now = c.at;
    EXPECT_TRUE(menu()->titleLogo()->isFrameDisplayed(
        engine::FrameCache::getInstance()->findSpriteFrame(c.frame)));
  }
}

// Logging in and out happens behind the menu's back here. The badge must pick up either change
// after a single frame, without the page being opened again.
TEST_P(MainMenu, FacebookBadgeFollowsTheLogInWithinAFrame) {
  showTitle();
  ASSERT_NE(menu()->facebookBadge(), nullptr);
  EXPECT_FALSE(menu()->facebookBadge()->isVisible());
  setLoggedIn(true);
  harness_.step(kFrame);
  EXPECT_TRUE(menu()->facebookBadge()->isVisible());
  setLoggedIn(false);
  harness_.step(kFrame);
  EXPECT_FALSE(menu()->facebookBadge()->isVisible());
}

// GoogleTest allows only letters, digits and underscores in these names. The casts to int give
// 480x320, where the float sizes would bring in decimal points.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, MainMenu,
                         testing::Values(PhoneSize{{480, 320}}, PhoneSize{{800, 480}}),
                         [](const testing::TestParamInfo<PhoneSize>& info) {
                           return std::to_string(int(info.param.window.width)) + "x" +
                                  std::to_string(int(info.param.window.height));
                         });
