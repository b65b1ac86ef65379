// The result screens of a finished run: the won panel with its perfect flag, new-record stamp
// and trophy banner, the lost panels with and without the shop shortcut, and the challenge's.
#include "engine/scene/TextLabel.h"
#include "game/hud/LevelFixture.h"
#include "shop/GameCoin.h"

using hud_test::countShowing;

namespace {

class ResultPanels : public hud_test::LevelTest {
 protected:
  // Counts every child of the panel's menu, so an unexpected extra button shows up too. No menu
  // counts as 0.
  int buttons() { return panelMenu() ? static_cast<int>(panelMenu()->getChildrenCount()) : 0; }
  bool hasButton(const char* key) { return panelButton(key) != nullptr; }
  engine::Vec2 buttonOffset(const char* key) {
    return panelButton(key)->getPosition();  // relative to the menu at the window's centre
  }
  // Takes the first text label among the panel's direct children; labels nested deeper are not
  // seen. The panel must be up, and without a label the text is empty.
  std::string scoreText() {
    for (const auto& child : panel()->getChildren()) {
      if (auto* label = dynamic_cast<engine::TextLabel*>(child.get())) return label->getString();
    }
    return "";
  }
  int shown(const std::string& picture) { return countShowing(panel(), picture); }
  std::string localized(const char* key) { return UserOptions::getLocalizationByKey(key); }
};

TEST_F(ResultPanels, WonPanelShowsScorePerfectFlagStampAndHearts) {
  GameLayer* game = openLevel(0);
  // Ends the run as won by a direct call, so the test need not play to the end of the level.
  game->playerPass(0);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->getOpacity(), 255);
  EXPECT_TRUE(GameLayer::isPaused());
  EXPECT_EQ(shown("ingame-pausebar-win.png"), 1);
  EXPECT_EQ(buttons(), 3);
  EXPECT_EQ(buttonOffset("BTN_BACK"), engine::Vec2(40, 40));
  EXPECT_EQ(buttonOffset("BTN_REPLAY"), engine::Vec2(40, -10));
  EXPECT_EQ(buttonOffset("BTN_NEXTSTAGE"), engine::Vec2(40, -60));
  EXPECT_EQ(scoreText(), "My Score : " + std::to_string(GameLayer::getScore()));
  EXPECT_EQ(shown("PerfectFlag.png"), 1);
  EXPECT_EQ(shown(localized("PIC_NEWRECORD")), 1) << "a first win is a new record";
  EXPECT_EQ(shown("NewTrophy.png"), 0);
  int counters = 0;
  for (const auto& child : panel()->getChildren())
    counters += dynamic_cast<GameCoin*>(child.get()) != nullptr;
  EXPECT_EQ(counters, 1);
  EXPECT_FALSE(panelMenu()->isVisible()) << "the buttons come after the panel";
  // Long enough for two things: the button menu has appeared and the stamp has shrunk or grown to
  // its final scale of 1.
  harness_.advance(1.1f);
  EXPECT_TRUE(panelMenu()->isVisible());
  EXPECT_FLOAT_EQ(hud_test::findShowing(panel(), localized("PIC_NEWRECORD"))->getScale(), 1.0f)
      << "the stamp has landed";
}

TEST_F(ResultPanels, AHurtRunThatIsNoRecordShowsNeitherFlagNorStamp) {
  // The level already holds a better record than a run with no suns can give.
  UserOptions::saveLevel(0, 3, true, 0);
  GameLayer* game = openLevel(0);
  // The hit goes through the player before the run is ended, because the flag depends on whether
  // this run was hurt.
  hitPlayer();
  game->playerPass(0);
  EXPECT_EQ(shown("PerfectFlag.png"), 0);
  EXPECT_EQ(shown(localized("PIC_NEWRECORD")), 0);
}

TEST_F(ResultPanels, AnUnhurtRunShowsThePerfectFlagEvenWithoutARecord) {
  // With a better record stored, the two marks part: the flag follows this run alone, while the
  // stamp needs the record to be beaten.
  UserOptions::saveLevel(0, 3, true, 0);
  GameLayer* game = openLevel(0);
  game->playerPass(0);
  EXPECT_EQ(shown("PerfectFlag.png"), 1);
  EXPECT_EQ(shown(localized("PIC_NEWRECORD")), 0);
}

TEST_F(ResultPanels, ATrophyEarnedAtGameOverShowsOneBanner) {
  struct Case {
    const char* why;
    int level;
    bool died;
    int deathsBefore;
    bool banner;
  };
  // Deaths are counted up by playerDeath, so 199 becomes 200 and crosses the threshold, while 10
  // becomes 11 and does not. Levels count from 0, and 31 is the last.
  const Case cases[] = {
      {"lost, death count crosses 200", 0, true, 199, true},
      {"lost, no threshold crossed", 0, true, 10, false},
      {"won the last level", 31, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // addDie takes a change, which may be negative: after the first case the count is 200, so the
    // second passes 10 - 200 = -190.
    UserOptions::addDie(c.deathsBefore - UserOptions::getDie());
    GameLayer* game = openLevel(c.level);
    ASSERT_NE(game, nullptr);
    if (c.died) {
      game->playerDeath();
    } else {
      game->playerPass(1);
    }
    EXPECT_EQ(shown("NewTrophy.png"), c.banner ? 1 : 0);
  }
}

TEST_F(ResultPanels, LostRunRecordsItsContinuePointAndDeath) {
  GameLayer* game = openLevel(0, 1.5f);
  // Read before the death so that the stored continue time is compared with the moment the run
  // ended.
  const float elapsed = game->getElapsed();
  game->playerDeath();
  EXPECT_FLOAT_EQ(UserOptions::getContinueTime(), elapsed);
  EXPECT_EQ(UserOptions::getContinueScore(), GameLayer::getScore());
  EXPECT_EQ(UserOptions::getDie(), 1);
  // The lost panel is half transparent, unlike the won panel with its opacity of 255.
  EXPECT_EQ(panel()->getOpacity(), 128);
}

struct OfferCase {
  int jumpUpgrades;
  int heartUpgrades;
  const char* offer;  // the localized picture key, or null for the plain panel
};

TEST_F(ResultPanels, TheShortcutOfferFollowsTheUpgrades) {
  // An upgrade below 3 is the one offered when the other has reached 3 or more. The plain panel
  // belongs to 3 and 3; the last row shows that 3 and 5 still brings the jump offer.
  const OfferCase cases[] = {
      {3, 3, nullptr},
      {3, 0, "PIC_SHOTCUT_HEART"},
      {0, 3, "PIC_SHOTCUT_JUMP"},
      {4, 1, "PIC_SHOTCUT_HEART"},
      {1, 4, "PIC_SHOTCUT_JUMP"},
      {3, 5, "PIC_SHOTCUT_JUMP"},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "jump " << c.jumpUpgrades << ", heart " << c.heartUpgrades);
    // Counts carry over from row to row, so the difference is passed: going from {3, 0} to {0, 3}
    // gives -3 here and +3 for the hearts.
    UserOptions::setItemCount(4, c.jumpUpgrades - UserOptions::getItemCount(4));
    UserOptions::setItemCount(5, c.heartUpgrades - UserOptions::getItemCount(5));
    GameLayer* game = openLevel(0);
    ASSERT_NE(game, nullptr);
    game->playerDeath();
    const bool offered = c.offer != nullptr;
    // The two layouts exclude each other. The offer swaps the bar's picture, adds a shop button as
    // the fourth and moves the other three from x 40 to x 60, with their heights unchanged.
    EXPECT_EQ(shown("ingame-pausebar-die.png"), offered ? 0 : 1);
    EXPECT_EQ(shown("UISheet-bar2.png"), offered ? 1 : 0);
    EXPECT_EQ(hud_test::buttonShowing(panelMenu(), "button2.png") != nullptr, offered);
    EXPECT_EQ(buttons(), offered ? 4 : 3);
    const float x = offered ? 60 : 40;
    EXPECT_EQ(buttonOffset("BTN_BACK"), engine::Vec2(x, 40));
    EXPECT_EQ(buttonOffset("BTN_REVIVE"), engine::Vec2(x, -10));
    EXPECT_EQ(buttonOffset("BTN_REPLAY"), engine::Vec2(x, -60));
    if (offered) {
      EXPECT_EQ(shown(localized(c.offer)), 1);
      // The picture number is one above the item number: the jump upgrade is item 4 with c5, the
      // heart upgrade item 5 with c6.
      EXPECT_EQ(shown(std::string(c.offer) == "PIC_SHOTCUT_JUMP" ? "c5.png" : "c6.png"), 1);
    }
  }
}

TEST_F(ResultPanels, BothUpgradesIncompleteLetTheRandomNumberChoose) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The game's next random number decides: even the jump offer, odd the heart offer.
    ParseUtils::resetRandomForTests();
    hud_test::gNow += attempt;
    // Looks ahead at the number the game will draw. The generator is then reset so that the game
    // draws the same one again; the clock is moved before this and must stay put until the panel
    // is up.
    const bool jump = ParseUtils::getRandom() % 2 == 0;
    ParseUtils::resetRandomForTests();
    GameLayer* game = openLevel(0);
    game->playerDeath();
    EXPECT_EQ(shown(localized(jump ? "PIC_SHOTCUT_JUMP" : "PIC_SHOTCUT_HEART")), 1) << attempt;
  }
}

TEST_F(ResultPanels, ChallengeLostPanelHasNoRevive) {
  // Both upgrades are complete, so no shop offer adds a button and the count of 2 is down to the
  // challenge.
  UserOptions::setItemCount(4, 3);
  UserOptions::setItemCount(5, 3);
  UserOptions::setIsOnChallenge(true);
  GameLayer* game = openLevel(0);
  game->playerDeath();
  EXPECT_FALSE(hasButton("BTN_REVIVE"));
  EXPECT_EQ(buttons(), 2);
  EXPECT_EQ(buttonOffset("BTN_BACK"), engine::Vec2(40, 20));
  EXPECT_EQ(buttonOffset("BTN_REPLAY"), engine::Vec2(40, -40));
}

TEST_F(ResultPanels, BackKeyDoesNothingUnderAResult) {
  GameLayer* game = openLevel(0);
  game->playerDeath();
  engine::Node* result = panel();
  const size_t buttonsBefore = panelMenu()->getChildrenCount();
  harness_.pressBack();
  // The same panel must still be there, not an equal one built anew, and the key must not have put
  // a page on the stack.
  EXPECT_EQ(panel(), result);
  EXPECT_EQ(panelMenu()->getChildrenCount(), buttonsBefore);
  EXPECT_TRUE(PageUtils::pageStack().empty());
}

}  // namespace
