// The heart counter and the gold widget: what they show from the record each frame, the refill
// their countdown triggers, and where their plus buttons lead.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/hud/HudFixture.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"

using hud_test::centreOf;
using hud_test::gNow;

namespace {

// Each test here puts one currency widget alone in a scene, changes the player record through
// UserOptions, steps a frame and reads what the widget shows. Time is the fixture's gNow, moved by
// hand, so a countdown can be at any second without waiting. For the plus buttons a tap goes to
// the button's centre in the window, and the page history tells where it led.
class CurrencyWidgets : public hud_test::HudTest {
 protected:
  template <typename Widget>
  Widget* show(engine::Ptr<Widget> widget) {
    // The scene holds the widget once it is added, which is why a raw pointer can be handed back:
    // it stays good while that scene runs. The single step lets the widget read the record before
    // the test looks at it.
    auto scene = engine::Scene::create();
    scene->addChild(widget);
    harness_.run(scene);
    harness_.step();
    return widget.get();
  }
};

struct HeartRowCase {
  int hearts;
  int countdownStartedAgo;  // seconds, or −1: the countdown is stopped
  int heartsShown;
  const char* extra;
  bool countdownShown;
  const char* countdown;
};

TEST_F(CurrencyWidgets, HeartCounterShowsTheRecordEveryFrame) {
  // A refill takes 480 s: started 100 s ago leaves 380 s, shown as 06:20, and 479 s ago leaves
  // 00:01. The row has room for five hearts, so seven show as five and "+2".
  const HeartRowCase cases[] = {
      {7, -1, 5, "+2", false, ""},      {5, -1, 5, "+0", false, ""},
      {3, 100, 3, "+0", true, "06:20"}, {3, -1, 3, "+0", false, ""},
      {1, 479, 1, "+0", true, "00:01"}, {4, 0, 4, "+0", true, "08:00"},
  };
  GameCoin* coin = show(GameCoin::sharedGameCoin({240, 160}));
  for (const HeartRowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hearts << " hearts, countdown " << c.countdownStartedAgo);
    UserOptions::setGameCoins(c.hearts);
    if (c.countdownStartedAgo < 0) {
      // The record carries over from row to row, so a countdown started by the row before has to
      // be stopped here.
      UserOptions::stopCountDown();
    } else {
      // The clock goes back only for the start, then returns, so the countdown looks as if it had
      // begun that many seconds ago.
      gNow -= c.countdownStartedAgo;
      UserOptions::startCountDown();
      gNow += c.countdownStartedAgo;
    }
    harness_.step();
    int shown = 0;
    for (int i = 0; i < GameCoin::kSlotCount; ++i) {
      EXPECT_EQ(coin->heart(i)->isVisible(), i < c.heartsShown) << "slot " << i;
      shown += coin->heart(i)->isVisible();
    }
    // The loop checks the slots that exist; the sum also fails if there are fewer slots than
    // hearts expected.
    EXPECT_EQ(shown, c.heartsShown);
    EXPECT_EQ(coin->extraHeartsLabel()->getString(), c.extra);
    EXPECT_EQ(coin->newLabel()->isVisible(), c.countdownShown);
    EXPECT_EQ(coin->countdownLabel()->isVisible(), c.countdownShown);
    if (c.countdownShown) {
      EXPECT_EQ(coin->countdownLabel()->getString(), c.countdown);
    }
  }
}

TEST_F(CurrencyWidgets, ACountdownThatRunsOutCreditsTheRefill) {
  UserOptions::setGameCoins(0);
  // 500 s is past the 480 s of a refill, so the countdown is already over in the widget's first
  // frame. The 20 s left over are not credited: the next countdown shows a full 08:00.
  gNow -= 500;
  UserOptions::startCountDown();
  gNow += 500;
  GameCoin* coin = show(GameCoin::sharedGameCoinWithoutButton({240, 160}));
  EXPECT_EQ(UserOptions::getGameCoins(), 1) << "credited in the frame the countdown ran out";
  EXPECT_FALSE(coin->heart(0)->isVisible()) << "that frame still shows what it read first";
  harness_.step();
  EXPECT_TRUE(coin->heart(0)->isVisible());
  EXPECT_FALSE(coin->heart(1)->isVisible());
  EXPECT_EQ(coin->countdownLabel()->getString(), "08:00") << "the countdown starts again";
}

TEST_F(CurrencyWidgets, AFullRowIsMadeWithoutItsCountdown) {
  UserOptions::setGameCoins(5);
  // Neither widget joins a scene or gets a frame, so what is checked is the visibility chosen at
  // creation.
  auto coin = GameCoin::sharedGameCoin({0, 0});
  EXPECT_FALSE(coin->newLabel()->isVisible());
  EXPECT_FALSE(coin->countdownLabel()->isVisible());
  UserOptions::setGameCoins(4);
  auto counting = GameCoin::sharedGameCoin({0, 0});
  EXPECT_TRUE(counting->newLabel()->isVisible());
}

TEST_F(CurrencyWidgets, HeartPlusButtonOpensTheSimpleShopUnlessDisabled) {
  GameCoin* coin = show(GameCoin::sharedGameCoin({200, 160}));
  ASSERT_EQ(coin->buttonMenu()->getChildrenCount(), 1u);
  const engine::Vec2 plus = centreOf(coin->buttonMenu()->getChildren()[0]);
  // The button sits 170 to the right of the widget's own position, 200 + 170.
  EXPECT_FLOAT_EQ(plus.x, 370);
  coin->disabled();
  // The same point is tapped again after enabled(), which proves that this first tap was refused
  // and did not simply miss.
  harness_.tap(plus);
  EXPECT_TRUE(PageUtils::pageStack().empty());
  coin->enabled();
  harness_.tap(plus);
  EXPECT_EQ(topPage(), PAGE_SIMPLE_SHOP);
  EXPECT_TRUE(harness_.audio().calls().empty()) << "the plus button plays no sound";
}

TEST_F(CurrencyWidgets, HeartCounterWithoutButtonHasAnEmptyMenu) {
  GameCoin* coin = show(GameCoin::sharedGameCoinWithoutButton({200, 160}));
  EXPECT_EQ(coin->buttonMenu()->getChildrenCount(), 0u);
  coin->disabled();
  coin->enabled();
  // Where the plus button would be for a widget at x 200, had it been made with one.
  harness_.tap({370, 160});
  EXPECT_TRUE(PageUtils::pageStack().empty());
}

TEST_F(CurrencyWidgets, GoldWidgetFollowsTheGoldAndOpensTheCoinShop) {
  GoldBar* gold = show(GoldBar::sharedGoldBar({120, 100}));
  EXPECT_EQ(gold->goldLabel()->getString(), "1000");
  // updateGolds takes a change, not a total: 1000 − 1000 is 0, and adding 35000 then gives 35000.
  UserOptions::updateGolds(-1000);
  harness_.step();
  EXPECT_EQ(gold->goldLabel()->getString(), "0");
  UserOptions::updateGolds(35000);
  harness_.step();
  EXPECT_EQ(gold->goldLabel()->getString(), "35000");

  const engine::Vec2 plus = centreOf(gold->buttonMenu()->getChildren()[0]);
  gold->disabled();
  harness_.tap(plus);
  EXPECT_TRUE(PageUtils::pageStack().empty());
  gold->enabled();
  harness_.tap(plus);
  EXPECT_EQ(topPage(), PAGE_COIN_SHOP);
}

}  // namespace
