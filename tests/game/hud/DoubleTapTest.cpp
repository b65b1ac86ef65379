// Two taps on a button that leaves the level, both handled before the next frame (one event
// poll, or the input of a stalled frame): the screen acts once. One heart for one run, one
// charge of gold for one start, one posted score.
#include <functional>

#include "game/hud/LevelFixture.h"
#include "host/HostCalls.h"
#include "shop/HeartPurchase.h"

using hud_test::centreOf;

namespace {

class DoubleTap : public hud_test::LevelTest {
 public:
  engine::Harness& harness() { return harness_; }
  engine::Node* dialogBuyButton() {
    engine::Node* dialog = layer()->getChildByTag(HeartPurchase::kDialogTag);
    return dialog ? dialog->getChildByTag(HeartPurchase::kMenuTag)->getChildren().at(0).get() : nullptr;
  }
  // The panel's button once its menu has appeared.
  engine::Node* shownButton(const char* key) {
    harness_.advance(0.5f);
    return panelButton(key);
  }
  size_t postedScores() { return harness_.host().callsTo(HostCalls::kPostScore.name).size(); }
};

using BringUp = std::function<engine::Node*(DoubleTap&)>;

engine::Node* lostPanel(DoubleTap& t, const char* key) {
  t.openLevel(2)->playerDeath();
  return t.shownButton(key);
}
engine::Node* wonPanel(DoubleTap& t, const char* key) {
  t.openLevel(2)->playerPass(0);
  return t.shownButton(key);
}
engine::Node* pausePanel(DoubleTap& t, const char* key) {
  t.openLevel(2);
  t.harness().pressBack();
  return t.shownButton(key);
}
// The lost panel's revive with no heart left: the shortfall dialog, then its buy button.
engine::Node* shortfallDialog(DoubleTap& t) {
  lostPanel(t, "BTN_REVIVE");
  t.harness().tap(centreOf(t.panelButton("BTN_REVIVE")));
  t.harness().advance(0.3f);  // its buttons show after 0.2 s
  return t.dialogBuyButton();
}

struct Case {
  const char* what;
  bool challenge;
  int hearts;
  int gold;
  BringUp bringUp;
  int heartsAfter;
  int goldAfter;
  size_t posts;
  int page;  // where the game is afterwards: 0 for a new run of level 2
};

TEST_F(DoubleTap, AScreenBeingLeftActsOnTheFirstTapOnly) {
  const Case cases[] = {
      {"lost panel, replay", false, 3, 1000, [](DoubleTap& t) { return lostPanel(t, "BTN_REPLAY"); },
       2, 1000, 0, 0},
      {"lost panel, revive", false, 3, 1000, [](DoubleTap& t) { return lostPanel(t, "BTN_REVIVE"); },
       2, 1000, 0, 0},
      {"won panel, replay", false, 3, 1000, [](DoubleTap& t) { return wonPanel(t, "BTN_REPLAY"); },
       2, 1000, 0, 0},
      {"pause panel, replay", false, 3, 1000,
       [](DoubleTap& t) { return pausePanel(t, "BTN_REPLAY"); }, 2, 1000, 0, 0},
      {"shortfall dialog, buy with 250 gold", false, 0, 250, shortfallDialog, 0, 150, 0, 0},
      // The second tap would have found the gold short and opened the coin shop.
      {"shortfall dialog, buy with 150 gold", false, 0, 150, shortfallDialog, 0, 50, 0, 0},
      {"challenge pause panel, back", true, 3, 1000,
       [](DoubleTap& t) { return pausePanel(t, "BTN_BACK"); }, 3, 1000, 1, PAGE_MAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageUtils::resetForTests();
    UserOptions::clearContinueValue();
    UserOptions::setIsOnChallenge(c.challenge);
    UserOptions::setGameCoins(c.hearts);
    UserOptions::stopCountDown();
    UserOptions::updateGolds(c.gold - UserOptions::getGolds());
    engine::Node* button = c.bringUp(*this);
    ASSERT_NE(button, nullptr);
    GameLayer* left = layer();
    harness_.host().clearCalls();

    const engine::Vec2 at = centreOf(button);
    harness_.tap(at);
    harness_.tap(at);
    harness_.step();

    EXPECT_EQ(UserOptions::getGameCoins(), c.heartsAfter);
    EXPECT_EQ(UserOptions::getGolds(), c.goldAfter);
    EXPECT_EQ(postedScores(), c.posts);
    if (c.page == 0) {
      ASSERT_NE(layer(), nullptr);
      EXPECT_NE(layer(), left) << "a new run";
      EXPECT_EQ(layer()->getLevelIndex(), 2);
      EXPECT_TRUE(PageUtils::pageStack().empty()) << "no page opened on top";
    } else {
      EXPECT_EQ(topPage(), c.page);
    }
    UserOptions::setIsOnChallenge(false);
  }
}

}  // namespace
