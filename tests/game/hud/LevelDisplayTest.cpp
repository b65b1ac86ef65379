// The level's heads-up display and the three items: the heart row, the progress marker, each
// item's effect, its end, and every reason a use is refused.
#include "engine/scene/ProgressNode.h"
#include "engine/scene/TextLabel.h"
#include "game/hud/LevelFixture.h"

using hud_test::centreOf;

namespace {

class LevelDisplay : public hud_test::LevelTest {
 protected:
  // The resource root has to point at the floor level before openLevel loads it, so the switch
  // sits in the constructor; ~LevelTest puts the file settings back afterwards.
  LevelDisplay() { useFloorLevel(); }

  // The count is the button's child with tag 100. A button in its spent look has no such child,
  // and the cast of null then gives null, so the result doubles as a test for that look. The level
  // must be open, since the button itself is not checked.
  engine::TextLabel* countLabel(int item) {
    return dynamic_cast<engine::TextLabel*>(itemButton(item)->getChildByTag(100));
  }
};

TEST_F(LevelDisplay, HeartRowHasAHeartPerHitPoint) {
  for (int upgrades = 0; upgrades <= 3; ++upgrades) {
    SCOPED_TRACE(testing::Message() << upgrades << " heart upgrades");
    // The second argument is a change to the stored count, not a total. Going from 1 upgrade to 2
    // passes 2 - 1 = 1.
    UserOptions::setItemCount(5, upgrades - UserOptions::getItemCount(5));
    GameLayer* game = openLevel(0);
    ASSERT_NE(game, nullptr);
    const int hearts = 3 + upgrades;
    ASSERT_EQ(game->getHeartIcons().size(), static_cast<size_t>(hearts));
    // Heart tags run from 200 to 200 + hearts - 1, so the next tag must be free: with 5 hearts the
    // last is 204 and 205 must find nothing.
    EXPECT_EQ(hud(200 + hearts), nullptr);
    for (int k = 0; k < hearts; ++k) {
      engine::Node* icon = hud(200 + k);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(centreOf(icon), engine::Vec2(201 + 26.0f * k, 300)) << "heart " << k;
    }
    EXPECT_EQ(Player::getInstance()->getHP(), hearts);
  }
}

TEST_F(LevelDisplay, HurtAndCureSwitchTheRowFromTheEnd) {
  GameLayer* game = openLevel(0);
  // Spells the row from left to right, with 'o' for an icon at index 1 and a dot for another
  // index. Two hurts on three hearts leave "o..", and one cure refills the nearest empty place.
  auto shown = [&] {
    std::string row;
    for (const auto& icon : game->getHeartIcons()) row += icon->getSelectedIndex() == 1 ? 'o' : '.';
    return row;
  };
  EXPECT_EQ(shown(), "ooo");
  game->playerHurt();
  game->playerHurt();
  EXPECT_EQ(shown(), "o..");
  game->playerCure();
  EXPECT_EQ(shown(), "oo.");
}

TEST_F(LevelDisplay, ProgressMarkerFollowsTheLevelTime) {
  GameLayer* game = openLevel(0, 2.0f);
  engine::Node* marker = game->getCommonNode()->getChildByTag(GameLayer::kProgressMarkerTag);
  ASSERT_NE(marker, nullptr);
  // The marker starts at x 18 and covers 90 units over the level, so halfway it stands at 18 + 45
  // = 63.
  const float expectedX = 18 + 90 * game->getElapsed() / game->getLevelLength();
  EXPECT_NEAR(marker->getPositionX(), expectedX, 0.2f);
  EXPECT_FLOAT_EQ(marker->getPositionY(), 290);
}

TEST_F(LevelDisplay, ChallengeHasNoProgressBar) {
  // The challenge flag is set before the level is opened, because the test looks at the display as
  // it was built.
  UserOptions::setIsOnChallenge(true);
  GameLayer* game = openLevel(0);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getCommonNode()->getChildByTag(GameLayer::kProgressMarkerTag), nullptr);
}

// What one item must show: its counter right after the tap, and the time scale and shield that
// hold until the counter runs out.
struct ItemCase {
  int item;
  int frames;
  float scaleWhileRunning;
  bool shieldWhileRunning;
};

TEST_F(LevelDisplay, EachItemRunsForItsFramesAndEnds) {
  const ItemCase cases[] = {{1, 250, 0.7f, false}, {2, 100, 1.0f, false}, {3, 250, 1.0f, true}};
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    // This adds 2 to the stored count. The cases use three different items, so a count left by an
    // earlier case never spoils the expected "x2".
    UserOptions::setItemCount(c.item, 2);
    GameLayer* game = openLevel(0);
    ASSERT_NE(game, nullptr);
    if (c.item == 2) hitPlayer();  // a cure needs a hit point to restore
    // Read after the hit, so that the cure is measured from the lowered value.
    const int hpBefore = Player::getInstance()->getHP();
    const int scoreBefore = GameLayer::getScore();
    EXPECT_EQ(countLabel(c.item)->getString(), "x2");

    tap(itemButton(c.item));
    EXPECT_EQ(game->getItemCounter(c.item), c.frames);
    EXPECT_EQ(UserOptions::getItemCount(c.item), 1);
    EXPECT_EQ(countLabel(c.item)->getString(), "x1");
    EXPECT_FLOAT_EQ(timeScale(), c.scaleWhileRunning);
    EXPECT_EQ(Player::isNoDmg(), c.shieldWhileRunning);
    if (c.item == 2) {
      EXPECT_EQ(Player::getInstance()->getHP(), hpBefore + 1);
      // A lower bound, which leaves room for points gained in other ways.
      EXPECT_GE(GameLayer::getScore() - scoreBefore, 1000);
    }

    // Frames, not level time: slow motion does not stretch the effect.
    harness_.step(1.0f / 60, c.frames - 1);
    // The tap leaves the counter at its full value, so after frames - 1 steps it stands at 1: 250
    // - 249 for item 1. The effect must still hold in that last frame.
    EXPECT_EQ(game->getItemCounter(c.item), 1);
    EXPECT_FLOAT_EQ(timeScale(), c.scaleWhileRunning);
    harness_.step();
    // The counter goes from 1 to -1, the value of an item that is not running; it does not rest at
    // 0.
    EXPECT_EQ(game->getItemCounter(c.item), -1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(Player::isNoDmg());
  }
}

TEST_F(LevelDisplay, UsesAreRefusedWithoutSpending) {
  struct Refusal {
    const char* why;
    int item;
    // Runs after the level has opened and brings about the state that must block the use. It takes
    // the fixture as an argument because the table's lambdas capture nothing.
    std::function<void(LevelDisplay&)> arrange;
  };
  const Refusal refusals[] = {
      {"flying", 3,
       [](LevelDisplay&) { Player::getInstance()->handleEvent(GameEvent(GameEvent::START_FLY)); }},
      {"paused", 1, [](LevelDisplay& t) { t.layer()->pauseClick(nullptr); }},
      {"already running", 3, [](LevelDisplay& t) { t.tap(t.itemButton(3)); }},
      {"cure at full hit points", 2, [](LevelDisplay&) {}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.why);
    // Brings the count to 3 whatever an earlier row left, so a refusal can't be explained by an
    // empty stock.
    UserOptions::setItemCount(r.item, 3 - UserOptions::getItemCount(r.item));
    GameLayer* game = openLevel(0);
    ASSERT_NE(game, nullptr);
    r.arrange(*this);
    // The values to compare with are read after arrange, because the "already running" row spends
    // one item itself: it starts from a count of 2 and a running counter. Comparing that counter
    // also relies on a tap not advancing a frame.
    const int count = UserOptions::getItemCount(r.item);
    const int counter = game->getItemCounter(r.item);
    const float scale = timeScale();
    harness_.tap(centreOf(itemButton(r.item)));
    EXPECT_EQ(UserOptions::getItemCount(r.item), count);
    EXPECT_EQ(game->getItemCounter(r.item), counter);
    EXPECT_FLOAT_EQ(timeScale(), scale);
  }
}

TEST_F(LevelDisplay, TheLastItemGreysItsButtonAtOnce) {
  UserOptions::setItemCount(3, 1);
  GameLayer* game = openLevel(0);
  // After the tap this pointer serves for comparison alone; the node it names has been replaced
  // and must not be used.
  engine::Node* before = itemButton(3);
  ASSERT_NE(countLabel(3), nullptr);
  tap(before);
  engine::Node* after = itemButton(3);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before) << "a spent-look button took its place";
  EXPECT_EQ(after->getChildByTag(100), nullptr) << "the spent look has no count";
  EXPECT_EQ(hud_test::countShowing(after, "c3down.png"), 1);
  EXPECT_EQ(centreOf(after), engine::Vec2(280, 20));

  // 260 frames outlast the item's 250, so the -1 below means that the second tap was refused and
  // not that an old effect is still counting.
  harness_.step(1.0f / 60, 260);
  tap(after);  // the grey button still calls the item, which refuses
  EXPECT_EQ(game->getItemCounter(3), -1);
  EXPECT_EQ(UserOptions::getItemCount(3), 0);
}

TEST_F(LevelDisplay, NoItemsShowTheSpentLookFromTheStart) {
  openLevel(0);
  for (int item = 1; item <= 3; ++item) {
    EXPECT_EQ(itemButton(item)->getChildByTag(100), nullptr) << item;
    EXPECT_EQ(hud_test::countShowing(itemButton(item), "c" + std::to_string(item) + "down.png"), 1);
  }
  // Item 1 is tapped because its effect would show at once as a time scale of 0.7.
  tap(itemButton(1));
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelDisplay, AFrozenLevelHoldsTheItemCounters) {
  UserOptions::setItemCount(1, 1);
  GameLayer* game = openLevel(0);
  tap(itemButton(1));
  harness_.step(1.0f / 60, 10);
  const int counter = game->getItemCounter(1);
  game->pauseClick(nullptr);
  // 300 frames are more than the item's 250. If the counter ran on during the pause, it would have
  // ended well before the comparison.
  harness_.step(1.0f / 60, 300);
  EXPECT_EQ(game->getItemCounter(1), counter);
}

}  // namespace

namespace {

TEST_F(LevelDisplay, PassLabelShowsTheTimeLeftWhileThePassRuns) {
  GameLayer* plain = openLevel(0);
  // Looks the layer up at each call, since the second openLevel puts a new level in place of the
  // first.
  auto passText = [&] {
    return engine::Harness::labelText(layer()->getChildByTag(GameLayer::kPassLabelTag));
  };
  EXPECT_EQ(passText(), "") << "no pass";
  ASSERT_NE(plain, nullptr);

  UserOptions::updateBypassDate(1);
  UserOptions::saveOptions();
  openLevel(0);
  EXPECT_EQ(passText(), UserOptions::getLocalizationByKey("BYPASS") + "\n" + UserOptions::getBypassRemainTime());
  // Moves the test clock on by an hour. The expected text is worked out again at the new time, so
  // a label written once at the start would no longer match it.
  hud_test::gNow += 3600;
  harness_.step();
  EXPECT_EQ(passText(), UserOptions::getLocalizationByKey("BYPASS") + "\n" + UserOptions::getBypassRemainTime())
      << "the loop keeps it current";
}

}  // namespace
