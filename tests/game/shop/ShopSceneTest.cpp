// The shop before a level and the Facebook shop: the next button spends a heart and starts the
// level (the first level after its opening picture; the pass spares the heart; with no heart
// the shortfall dialog), the back buttons in and out of challenge mode, and the Facebook shop's
// leaderboard view.
#include <string>

#include "ShopFixture.h"
#include "app/PageTable.h"
#include "gameplay/GameLayer.h"
#include "host/FBDelegate.h"
#include "shop/GameCoin.h"
#include "shop/GoldBar.h"
#include "shop/GoodsListLayer.h"
#include "shop/HeartPurchase.h"

namespace shop_test {
namespace {

using G = GoodsListLayer;

class ShopBeforeALevel : public ShopTest {
 protected:
  engine::Node* menuButton(int tag) const {
    engine::Node* menu = find({G::kSceneMenuTag});
    return menu ? menu->getChildByTag(tag) : nullptr;
  }
  void pressNext() { tap(menuButton(ShopScene::kNextButtonTag)); }
  void setGold(int gold) { UserOptions::updateGolds(gold - UserOptions::getGolds()); }
};

TEST_F(ShopBeforeALevel, NextSpendsAHeartAndStartsTheLevel) {
  struct Case {
    int hearts;
    bool pass;
    int level;
    bool challenge;
    int heartsAfter;
    bool opening;  // the opening picture first, the level 3 s later
  } cases[] = {
      {3, false, 5, false, 2, false}, {3, false, 0, false, 2, true},
      {3, false, 0, true, 2, false},  // challenge mode has no opening
      {0, true, 5, false, 0, false},  // the pass spares the heart
      {7, true, 0, false, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hearts " + std::to_string(c.hearts) + " level " + std::to_string(c.level));
    UserOptions::setGameCoins(c.hearts);
    UserOptions::stopCountDown();  // no refill from the time the earlier cases moved on
    if (c.pass) UserOptions::updateBypassDate(1);
    UserOptions::setStage(c.level);
    UserOptions::setIsOnChallenge(c.challenge);
    openedLevel_ = -1;
    open(PAGE_SHOP);
    pressNext();
    EXPECT_EQ(UserOptions::getGameCoins(), c.heartsAfter);
    EXPECT_EQ(find({G::kPopupTag}), nullptr);
    if (c.opening) {
      ASSERT_NE(find({ShopScene::kOpeningTag}), nullptr);
      EXPECT_EQ(find({ShopScene::kOpeningTag})->getZOrder(), ShopScene::kOpeningZOrder);
      harness_.advance(2.9f);
      EXPECT_EQ(runningPage(), PAGE_SHOP);
      harness_.advance(0.2f);
    }
    EXPECT_EQ(runningPage(), PAGE_GAME);
    EXPECT_EQ(openedLevel_, c.level);
    UserOptions::setIsOnChallenge(false);
    gNow += 2 * 86400;  // the pass runs out before the next case
  }
}

// The whole way in: level select's choice, the shop, next, and the real level scene.
TEST_F(ShopBeforeALevel, NextOpensTheChosenLevelScene) {
  PageTable::installPages();  // the game's own level page, not the stand-in
  UserOptions::setGameCoins(2);
  UserOptions::setStage(3);
  open(PAGE_SHOP);
  pressNext();
  auto* level = dynamic_cast<GameLayer*>(harness_.find({GameLayer::kLayerTag}));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(UserOptions::getGameCoins(), 1);
  EXPECT_EQ(PageUtils::pageStack(), std::vector<int>{PAGE_SHOP});  // the level is not pushed
}

// With no heart and no pass, the dialog offers the start for 100 gold; 99 are not enough.
TEST_F(ShopBeforeALevel, NoHeartLeftOpensTheShortfallDialog) {
  struct Case {
    int gold;
    int goldAfter;
    int pageAfterBuy;
  } cases[] = {{100, 0, PAGE_GAME}, {99, 99, PAGE_COIN_SHOP}};
  for (const Case& c : cases) {
    SCOPED_TRACE("gold " + std::to_string(c.gold));
    UserOptions::setGameCoins(0);
    UserOptions::setStage(4);
    setGold(c.gold);
    open(PAGE_SHOP);
    pressNext();
    engine::Node* dialog = find({HeartPurchase::kDialogTag});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(runningPage(), PAGE_SHOP);

    // The screen beneath is inert: its buttons, the list and the widgets' plus buttons.
    auto* menu = dynamic_cast<engine::Menu*>(find({G::kSceneMenuTag}));
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::Layer*>(find({G::kListTag}))->isTouchEnabled());
    EXPECT_FALSE(dynamic_cast<GoldBar*>(find({G::kGoldBarTag}))->buttonMenu()->isEnabled());
    EXPECT_FALSE(dynamic_cast<GameCoin*>(find({G::kGameCoinTag}))->buttonMenu()->isEnabled());
    tap(menuButton(ShopScene::kBackButtonTag));
    EXPECT_EQ(runningPage(), PAGE_SHOP);

    harness_.advance(0.3f);  // the dialog's buttons show after 0.2 s
    auto* dialogMenu = dynamic_cast<engine::Menu*>(find({HeartPurchase::kDialogTag, 1}));
    ASSERT_NE(dialogMenu, nullptr);
    // The buy button is the one carrying the purchase text.
    engine::Node* buy = nullptr;
    for (const auto& item : dialogMenu->getChildren())
      if (!item->getChildren().empty() &&
          engine::Harness::labelText(item->getChildren().back().get()) != "")
        buy = item.get();
    ASSERT_NE(buy, nullptr);
    tap(buy);
    EXPECT_EQ(UserOptions::getGolds(), c.goldAfter);
    EXPECT_EQ(UserOptions::getGameCoins(), 0);
    EXPECT_EQ(runningPage(), c.pageAfterBuy);
  }
}

// Two taps on the dialog's buy button before the next frame: one start, one charge. With less
// than 200 gold the second tap would also have found the gold short and opened the coin shop.
TEST_F(ShopBeforeALevel, TwoTapsOnBuyInOneFrameStartTheLevelOnce) {
  for (int gold : {250, 150}) {
    SCOPED_TRACE("gold " + std::to_string(gold));
    PageUtils::resetForTests();
    UserOptions::setGameCoins(0);
    UserOptions::setStage(4);
    setGold(gold);
    open(PAGE_SHOP);
    pressNext();
    harness_.advance(0.3f);
    engine::Node* buy = find({HeartPurchase::kDialogTag, 1})->getChildren().at(0).get();
    harness_.tap(centreOf(buy));
    harness_.tap(centreOf(buy));
    harness_.step();
    EXPECT_EQ(UserOptions::getGolds(), gold - 100);
    EXPECT_EQ(runningPage(), PAGE_GAME);
    EXPECT_EQ(topPage(), PAGE_SHOP) << "the coin shop was not opened";
  }
}

// The back key over the shortfall dialog is the shop's own back: the dialog goes with the shop.
TEST_F(ShopBeforeALevel, TheBackKeyOverTheShortfallDialogLeavesTheShop) {
  for (bool challenge : {false, true}) {
    SCOPED_TRACE(challenge ? "challenge" : "a level");
    UserOptions::setIsOnChallenge(challenge);
    UserOptions::setGameCoins(0);
    UserOptions::setStage(4);
    open(PAGE_SHOP);
    pressNext();
    ASSERT_NE(find({HeartPurchase::kDialogTag}), nullptr);
    harness_.pressBack();
    harness_.step();
    EXPECT_EQ(runningPage(), challenge ? PAGE_FACEBOOK_SHOP : PAGE_LEVEL_SELECT);
    EXPECT_EQ(UserOptions::isOnChallenge(), challenge);
  }
  UserOptions::setIsOnChallenge(false);
}

// Level 0's heart is spent when its opening picture appears; the back key cannot take the player
// away from the run it paid for.
TEST_F(ShopBeforeALevel, TheBackKeyDuringTheOpeningPictureIsIgnored) {
  UserOptions::setGameCoins(3);
  UserOptions::setStage(0);
  open(PAGE_SHOP);
  pressNext();
  ASSERT_NE(find({ShopScene::kOpeningTag}), nullptr);
  harness_.advance(1.0f);
  harness_.pressBack();
  harness_.step();
  EXPECT_EQ(runningPage(), PAGE_SHOP);
  harness_.advance(2.1f);
  EXPECT_EQ(runningPage(), PAGE_GAME);
  EXPECT_EQ(openedLevel_, 0);
  EXPECT_EQ(UserOptions::getGameCoins(), 2);
}

TEST_F(ShopBeforeALevel, BackLeadsToLevelSelectOrTheFacebookShop) {
  struct Case {
    bool challenge;
    bool backKey;
    int page;
  } cases[] = {{false, false, PAGE_LEVEL_SELECT},
               {false, true, PAGE_LEVEL_SELECT},
               {true, false, PAGE_FACEBOOK_SHOP},
               {true, true, PAGE_FACEBOOK_SHOP}};
  for (const Case& c : cases) {
    UserOptions::setIsOnChallenge(c.challenge);
    open(PAGE_SHOP);
    if (c.backKey) {
      harness_.pressBack();
      harness_.step();
    } else {
      tap(menuButton(ShopScene::kBackButtonTag));
    }
    EXPECT_EQ(runningPage(), c.page) << c.challenge << c.backKey;
  }
}

class FacebookShop : public ShopTest {
 protected:
  FacebookShop() : ShopTest({800, 480}) {}

  void SetUp() override {
    harness_.host().registerMethod(
        HostCalls::kAndroidDelegate, HostCalls::kShowRanking.name,
        HostCalls::kShowRanking.signature, [this](const std::vector<engine::host::Arg>& args) {
          std::string call = "show";
          for (int i = 0; i < 4; ++i) call += " " + std::to_string(std::get<int>(args.at(i)));
          calls_.push_back(call + " " + std::get<std::string>(args.at(4)));
          return engine::host::CallResult{};
        });
    harness_.host().registerMethod(
        HostCalls::kAndroidDelegate, HostCalls::kFacebookCommand.name,
        HostCalls::kFacebookCommand.signature, [this](const std::vector<engine::host::Arg>& args) {
          calls_.push_back("command " + std::to_string(std::get<int>(args.at(0))));
          return engine::host::CallResult{};
        });
  }

  engine::Node* menuButton(int tag) const {
    for (const auto& child : layer()->getChildren())
      if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
        if (engine::Node* button = menu->getChildByTag(tag)) return button;
    return nullptr;
  }

  std::vector<std::string> calls_;
  bool loggedIn_ = false;
};

// The view is placed in window pixels: the design rectangle (15, 60, 300, 200) stretched.
TEST_F(FacebookShop, TheLeaderboardViewLivesWhileTheShopIsOnScreen) {
  const std::string show = "show 25 90 500 300 tovik";
  open(PAGE_FACEBOOK_SHOP);
  EXPECT_EQ(calls_, std::vector<std::string>{show});

  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback","userDic":{"id":"7"}})");
  EXPECT_EQ(calls_, (std::vector<std::string>{show, "command 7", show}));

  tap(menuButton(LoginFacebookScene::kNextButtonTag));
  EXPECT_EQ(runningPage(), PAGE_SHOP);
  EXPECT_EQ(calls_, (std::vector<std::string>{show, "command 7", show, "command 7"}));
  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback"})");  // another screen: nothing
  EXPECT_EQ(calls_.size(), 4u);
}

// Whatever the way through, no view outlives the Facebook shops: one built and replaced before it
// ever entered removes its view, and one replaced by a newer Facebook shop leaves that one's.
TEST_F(FacebookShop, EveryViewShownIsRemovedAgain) {
  const std::string show = "show 25 90 500 300 tovik";
  struct Case {
    const char* what;
    std::vector<int> pagesInOneFrame;
    std::vector<std::string> calls;  // after the frame
  } cases[] = {
      {"built, then left before it entered", {PAGE_FACEBOOK_SHOP, PAGE_LEVEL_SELECT},
       {show, "command 7"}},
      {"built twice, the second one stays", {PAGE_FACEBOOK_SHOP, PAGE_FACEBOOK_SHOP},
       {show, show}},
      {"another screen, then the Facebook shop", {PAGE_LEVEL_SELECT, PAGE_FACEBOOK_SHOP}, {show}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(PAGE_MAIN);
    calls_.clear();
    for (int page : c.pagesInOneFrame) PageUtils::jumpPage(page);
    harness_.step();
    EXPECT_EQ(calls_, c.calls);
    open(PAGE_MAIN);
    EXPECT_EQ(calls_.back(), "command 7") << "the view is gone once the shops are";
  }
}

// The Facebook button logs in, or opens the inbox once logged in; its letter badge shows the
// host's log-in state, asked every frame.
TEST_F(FacebookShop, TheFacebookButtonLogsInOrOpensTheInbox) {
  harness_.host().registerMethod(HostCalls::kAndroidDelegate, HostCalls::kIsLogedIn.name,
                                 HostCalls::kIsLogedIn.signature,
                                 [this](const std::vector<engine::host::Arg>&) {
                                   return engine::host::CallResult{true, loggedIn_ ? 1 : 0, {}};
                                 });
  struct Case {
    int page;
    bool loggedIn;
    const char* command;
  } cases[] = {{PAGE_SHOP, false, "command 0"},
               {PAGE_SHOP, true, "command 3"},
               {PAGE_FACEBOOK_SHOP, false, "command 0"},
               {PAGE_FACEBOOK_SHOP, true, "command 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + (c.loggedIn ? " logged in" : " logged out"));
    loggedIn_ = c.loggedIn;
    open(c.page);
    engine::Node* facebook = menuButton(ShopScene::kFacebookButtonTag);
    ASSERT_NE(facebook, nullptr);
    ASSERT_FALSE(facebook->getChildren().empty());
    engine::Node* letter = facebook->getChildren().back().get();
    harness_.step();  // the screen's first tick
    EXPECT_EQ(letter->isVisible(), c.loggedIn);
    loggedIn_ = !c.loggedIn;  // the badge follows the host at once
    harness_.step();
    EXPECT_EQ(letter->isVisible(), !c.loggedIn);
    loggedIn_ = c.loggedIn;
    harness_.step();
    calls_.clear();
    tap(facebook);
    EXPECT_EQ(calls_, std::vector<std::string>{c.command});
  }
}

TEST_F(FacebookShop, BackLeavesChallengeModeForTheMainMenu) {
  struct Case {
    bool challenge;
    int page;
  } cases[] = {{true, PAGE_MAIN}, {false, PAGE_LEVEL_SELECT}};
  for (const Case& c : cases) {
    UserOptions::setIsOnChallenge(c.challenge);
    open(PAGE_FACEBOOK_SHOP);
    tap(menuButton(LoginFacebookScene::kBackButtonTag));
    EXPECT_EQ(runningPage(), c.page);
    EXPECT_FALSE(UserOptions::isOnChallenge());
  }
}

}  // namespace
}  // namespace shop_test
