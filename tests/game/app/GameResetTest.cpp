// The game reset leaves what a freshly launched process has, whatever the last test left behind.
#include <gtest/gtest.h>

#include "app/GameReset.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/PayResult.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

namespace {

std::time_t fixedClock() { return 1234; }

TEST(GameReset, EveryGameWideValueIsFreshAgain) {
  engine::Harness harness;
  GameReset::resetAll();
  ParseUtils::setClock(&fixedClock);  // the generator seeds itself from the clock
  const uint32_t firstRandom = ParseUtils::getRandom();
  PageUtils::jumpPage(PAGE_GAME);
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
  EXPECT_TRUE(!trophy || trophy->getTag() != kStandIn) << "only the page table's pages";
  EXPECT_EQ(SoundUtils::currentMusic(), "");
  EXPECT_EQ(ScreenMetrics::FACTOR, 1.0f);
  EXPECT_EQ(PayResult::pendingPurchase(), PayResult::kNoPurchase);
  EXPECT_NE(ParseUtils::now(), 1234) << "the calendar clock again";
  ParseUtils::setClock(&fixedClock);
  EXPECT_EQ(ParseUtils::getRandom(), firstRandom) << "the generator starts over";
}

}  // namespace
