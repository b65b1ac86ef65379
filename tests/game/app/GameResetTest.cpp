// The game reset leaves what a freshly launched process has, whatever the last test left behind.
#include <gtest/gtest.h>

#include "app/GameReset.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "host/FBDelegate.h"
#include "host/PayResult.h"
#include "menus/MainLayer.h"
#include "record/UserOptions.h"
#include "shell/GameState.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

namespace {

// A constant time gives the generator the same seed whenever it is installed, which makes two
// first draws comparable.
std::time_t fixedClock() { return 1234; }

// Values are changed through the public calls of several classes, then read back the same way
// after the reset.
TEST(GameReset, EveryGameWideValueIsFreshAgain) {
  engine::Harness harness;
  // This first reset removes what earlier tests left, so the draw below really is the first one of
  // a fresh generator.
  GameReset::resetAll();
  ParseUtils::setClock(&fixedClock);  // the generator seeds itself from the clock
  const uint32_t firstRandom = ParseUtils::getRandom();
  PageUtils::jumpPage(PAGE_GAME);
  // The tag marks scenes from the builder registered here, so that one can be recognised if the
  // builder survives the reset.
  constexpr int kStandIn = 4242;
  PageUtils::registerPage(PAGE_TROPHY, [] {
    auto scene = engine::Scene::create();
    scene->setTag(kStandIn);
    return scene;
  });
  SoundUtils::playBackgroundMusic("bgm/main.mp3");
  ScreenMetrics::compute({800, 480});
  PayResult::startPurchase(2);

  GameReset::resetAll();

  EXPECT_TRUE(PageUtils::pageStack().empty());
  engine::Ptr<engine::Scene> trophy = PageUtils::buildPage(PAGE_TROPHY);
  // Both no page and a page with another tag are accepted; just the builder registered above must
  // be gone.
  EXPECT_TRUE(!trophy || trophy->getTag() != kStandIn) << "only the page table's pages";
  EXPECT_EQ(SoundUtils::currentMusic(), "");
  EXPECT_EQ(ScreenMetrics::FACTOR, 1.0f);
  EXPECT_EQ(PayResult::pendingPurchase(), PayResult::kNoPurchase);
  // A calendar time counts seconds from 1970, so a real clock cannot read 1234, which is some
  // twenty minutes after the start.
  EXPECT_NE(ParseUtils::now(), 1234) << "the calendar clock again";
  // The reset has dropped the fixed clock, so it must be installed again before the draw; with
  // another seed the numbers would not be comparable.
  ParseUtils::setClock(&fixedClock);
  EXPECT_EQ(ParseUtils::getRandom(), firstRandom) << "the generator starts over";
}

// What a test or a tool run can leave in the game state, set through the classes that own it: the
// reset must leave all of it as a fresh process has it, and in the same object (references that
// the game took stay good).
TEST(GameReset, TheWholeGameStateIsReplacedByAFreshOne) {
  engine::Harness harness;
  GameReset::resetAll();
  // The reference is taken before the reset and used after it, which works only if the reset
  // assigns into the existing object.
  GameState& state = GameState::current();
  // Asking for the catalogue leaves it loaded, so the later check for an unloaded one has
  // something to prove. This reference is not read again after the reset.
  const engine::PropertyList& catalogue = GameObject::catalogue();
  ASSERT_TRUE(catalogue.isDictionary());
  engine::FrameCache::getInstance()->addSpriteFramesWithFile("CommonSheet.plist");
  ASSERT_NE(Player::getInstance(), nullptr);
  ScreenMetrics::compute({800, 480});
  UserOptions::setStage(5);
  UserOptions::setContinueValue(12.5f, 40, 900);
  UserOptions::setIsOnChallenge(true);
  state.level = {120, true, true, true, {3, 1.5f, true}};
  state.player.noDamage = true;
  state.menus = {true, true};
  PageUtils::jumpPage(PAGE_GAME);
  SoundUtils::playBackgroundMusic("bgm/main.mp3");
  ParseUtils::setClock(&fixedClock);
  ParseUtils::getRandom();
  PayResult::startPurchase(1);
  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback","userDic":{"name":"A"}})");
  // The owner is a plain pointer to the current player. The reset has to clear both, since an
  // owner that outlasted its player would dangle.
  state.rankViewOwner = Player::current();
  state.reportedMissingHostMethods.insert("some/Host.method()V");

  GameReset::resetAll();

  EXPECT_EQ(&GameState::current(), &state);
  // Expected values come from a default-built state, so a changed default in GameState needs no
  // edit in the comparisons against it.
  const GameState fresh;
  EXPECT_EQ(ScreenMetrics::DEATH_ZOOM.size.width, 0.0f);
  // FACTOR_X is an alias of the field in the game state, so its address shows that it still refers
  // to the live object.
  EXPECT_EQ(&ScreenMetrics::FACTOR_X, &state.window.factorX);
  EXPECT_EQ(state.flow.stage, fresh.flow.stage);
  EXPECT_FALSE(state.flow.continuePoint.has_value());
  EXPECT_FALSE(state.flow.onChallenge);
  EXPECT_EQ(GameLayer::getScore(), 0);
  EXPECT_TRUE(state.level == fresh.level);
  EXPECT_FALSE(state.catalogue.loaded);
  EXPECT_TRUE(state.catalogue.objects.isNull());
  EXPECT_EQ(Player::current(), nullptr);
  EXPECT_FALSE(Player::isNoDmg());
  EXPECT_FALSE(MainLayer::isSplashShown());
  EXPECT_TRUE(state.menus == fresh.menus);
  EXPECT_EQ(state.pages, fresh.pages);
  EXPECT_EQ(state.music, fresh.music);
  EXPECT_EQ(state.randomState, fresh.randomState);
  EXPECT_EQ(state.clock, fresh.clock);
  // The purchase is checked through its accessor and then as the raw field, so the two views must
  // agree on a fresh state.
  EXPECT_EQ(PayResult::pendingPurchase(), PayResult::kNoPurchase);
  EXPECT_EQ(state.pendingPurchase, fresh.pendingPurchase);
  EXPECT_TRUE(FBDelegate::getUserDic().isNull());
  EXPECT_EQ(state.rankViewOwner, nullptr);
  EXPECT_TRUE(state.reportedMissingHostMethods.empty());
}

}  // namespace
