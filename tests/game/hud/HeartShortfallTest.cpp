// The heart shortfall dialog shared by the shop and the level scene: when it opens, that nothing
// beneath it reacts, its late buttons, and what buying a start for 100 gold does.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/hud/HudFixture.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"
#include "shop/HeartPurchase.h"

using hud_test::centreOf;

namespace {

class HeartShortfall : public hud_test::HudTest {
 protected:
  HeartShortfall() { showScreen(); }

  // A screen with one button where the dialog's buy button will be.
  void showScreen() {
    auto scene = engine::Scene::create();
    layer_ = engine::Layer::create();
    // A button of the screen beneath, where the dialog's buy button will be.
    auto menu = engine::Menu::create();
    menu->addChild(MyObjects::menuItemSpriteFromFile("button2.png", "button2down.png", {230, 100},
                                                     ANCHOR_CENTER,
                                                     [this](engine::Ref*) { ++screenClicks_; }));
    layer_->addChild(menu);
    scene->addChild(layer_);
    // The constructor's call finds no scene running and starts the harness with this one; later
    // calls swap out whatever page the last round ended on.
    if (harness_.runningScene()) {
      engine::Director::getInstance()->replaceScene(scene);
    } else {
      harness_.run(scene);
    }
    harness_.step();
  }

  // The buy callback goes through the real buyHeart(), so the gold and the page history change as
  // in the game; only the start of the level is replaced, by noting its number.
  HeartPurchase::Dialog dialog() {
    HeartPurchase::Dialog d;
    d.heartCounterWithButton = false;
    d.buy = [this](engine::Ref*) {
      HeartPurchase::buyHeart([this](int level) { startedLevels_.push_back(level); });
    };
    d.back = [this](engine::Ref*) { ++backs_; };
    return d;
  }

  // Null while no dialog is open, so dialogButton() may be used only after one has opened. Button
  // 0 buys, button 1 goes back.
  engine::Node* dialogNode() const { return layer_->getChildByTag(HeartPurchase::kDialogTag); }
  engine::Node* dialogButton(size_t i) const {
    return dialogNode()->getChildByTag(HeartPurchase::kMenuTag)->getChildren().at(i);
  }
  // Returns void because gtest's ASSERT macros can be used only in functions that do.
  void openWithNoHeart() {
    UserOptions::setGameCoins(0);
    ASSERT_FALSE(HeartPurchase::hasEnoughGameCoin(layer_, dialog()));
    ASSERT_NE(dialogNode(), nullptr);
  }

  engine::Ptr<engine::Layer> layer_;
  // Not reset between the rows of a table, so a zero covers the rows before as well.
  int screenClicks_ = 0;
  int backs_ = 0;
  std::vector<int> startedLevels_;
};

TEST_F(HeartShortfall, OneHeartIsEnoughAndShowsNothing) {
  UserOptions::setGameCoins(1);
  EXPECT_TRUE(HeartPurchase::hasEnoughGameCoin(layer_, dialog()));
  EXPECT_EQ(dialogNode(), nullptr);
  EXPECT_EQ(UserOptions::getGameCoins(), 1) << "the caller spends the heart, not the check";
}

TEST_F(HeartShortfall, NoHeartOpensTheDialogOverTheScreen) {
  openWithNoHeart();
  EXPECT_EQ(dialogNode()->getZOrder(), HeartPurchase::kDialogZOrder);
  EXPECT_EQ(dialogNode()->getOpacity(), 220);
  // The button's node is there from the start, so its place can be read before it shows. It is
  // also the centre of the button beneath, so a tap that fell through would be counted.
  const engine::Vec2 buy = centreOf(dialogButton(0));
  EXPECT_FLOAT_EQ(buy.x, 230);
  EXPECT_FLOAT_EQ(buy.y, 100);

  harness_.tap(buy);  // within the first 0.2 s
  EXPECT_EQ(screenClicks_, 0) << "the screen beneath never reacts";
  EXPECT_TRUE(startedLevels_.empty()) << "the dialog's buttons are not there yet";
  EXPECT_EQ(UserOptions::getGolds(), 1000);

  harness_.tap({20, 20});  // nowhere in particular
  harness_.tap({300, 60});
  EXPECT_EQ(screenClicks_, 0);
}

struct BuyCase {
  int gold;
  int stage;
  bool challenge;
  int goldAfter;
  bool levelStarted;
  int page;  // top of the page history afterwards (0: none opened)
};

TEST_F(HeartShortfall, BuyButtonPaysTheStartOrOffersTheCoinShop) {
  // A start costs 100 gold: 100 leaves 0 and 250 leaves 150, while 99 is one short, stays
  // untouched and leads to the coin shop. In the challenge row the start callback is handed the
  // stage as it is, −1.
  const BuyCase cases[] = {
      {100, 5, false, 0, true, 0},
      {99, 5, false, 99, false, PAGE_COIN_SHOP},
      {250, -1, true, 150, true, 0},  // a challenge needs no chosen level
      {250, -1, false, 150, false, 0},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gold << " gold, stage " << c.stage);
    // With an empty history, topPage() can only name a page that this row opened.
    PageUtils::resetForTests();
    startedLevels_.clear();
    showScreen();  // the coin shop replaced the last one
    // Gold is set through a difference: after the first row leaves 0, the second adds 99.
    UserOptions::updateGolds(c.gold - UserOptions::getGolds());
    UserOptions::setStage(c.stage);
    UserOptions::setIsOnChallenge(c.challenge);
    openWithNoHeart();
    harness_.advance(0.25f);
    // Cleared right before the tap, so the one effect counted below belongs to the button.
    harness_.audio().clear();
    harness_.tap(centreOf(dialogButton(0)));
    EXPECT_EQ(UserOptions::getGolds(), c.goldAfter);
    EXPECT_EQ(UserOptions::getGameCoins(), 0) << "the gold pays for the start, no heart is added";
    EXPECT_EQ(startedLevels_, c.levelStarted ? std::vector<int>{c.stage} : std::vector<int>{});
    EXPECT_EQ(topPage(), c.page);
    EXPECT_EQ(harness_.audio().count(engine::RecordingAudioBackend::Kind::PlayEffect), 1u);
    EXPECT_EQ(screenClicks_, 0);
  }
}

TEST_F(HeartShortfall, BackButtonIsTheCallersOwn) {
  openWithNoHeart();
  harness_.advance(0.25f);
  harness_.tap(centreOf(dialogButton(1)));
  EXPECT_EQ(backs_, 1);
  EXPECT_TRUE(startedLevels_.empty());
}

TEST_F(HeartShortfall, OpeningTheDialogStartsANewTrophyBracket) {
  // The trophy goes into a bracket that is still open when the dialog appears. The dialog begins
  // another, so the commit() below finds nothing new.
  UserOptions::beginTrans();
  UserOptions::newThopy(19);
  openWithNoHeart();
  EXPECT_FALSE(UserOptions::commit()) << "a trophy from before the dialog is not reported again";
}

}  // namespace

namespace {

TEST_F(HeartShortfall, TheWidgetsPlusButtonsWorkInsideTheDialog) {
  struct Case {
    bool heartCounter;
    int page;
  };
  for (const Case& c : {Case{true, PAGE_SIMPLE_SHOP}, Case{false, PAGE_COIN_SHOP}}) {
    SCOPED_TRACE(c.heartCounter ? "heart counter" : "gold widget");
    PageUtils::resetForTests();
    showScreen();
    UserOptions::setGameCoins(0);
    HeartPurchase::Dialog d = dialog();
    // The helper leaves this off; without it the heart counter would have no plus button to tap.
    d.heartCounterWithButton = true;
    ASSERT_FALSE(HeartPurchase::hasEnoughGameCoin(layer_, d));
    harness_.advance(0.25f);
    engine::Menu* plusMenu = nullptr;
    // Both widgets are children of the dialog and are told apart by type; the round's flag decides
    // whose menu is kept.
    for (const auto& child : dialogNode()->getChildren()) {
      if (auto* hearts = dynamic_cast<GameCoin*>(child.get()); hearts && c.heartCounter)
        plusMenu = hearts->buttonMenu();
      if (auto* gold = dynamic_cast<GoldBar*>(child.get()); gold && !c.heartCounter)
        plusMenu = gold->buttonMenu();
    }
    ASSERT_NE(plusMenu, nullptr);
    harness_.tap(centreOf(plusMenu->getChildren().at(0)));
    EXPECT_EQ(topPage(), c.page);
  }
}

}  // namespace
