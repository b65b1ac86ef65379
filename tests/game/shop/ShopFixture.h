// A fresh game for the shop tests: a headless harness with the real assets and the game-level
// reset (a new player record on the harness's empty store, an empty page history, the launch's
// page table, no purchase pending), the window's screen metrics and a calendar clock the test
// moves. The pages the shop leads to but does not own open a stand-in scene tagged with the page
// number, and the level page one tagged PAGE_GAME that remembers its level, so a test sees where
// a button led.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/GameReset.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "host/HostCalls.h"
#include "host/PayResult.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"
#include "shop/CoinShopScene.h"
#include "shop/LoginFacebookScene.h"
#include "shop/ShopScene.h"
#include "shop/SimpleShopScene.h"

namespace shop_test {

inline std::time_t gNow = 1'700'000'000;
inline std::time_t fakeNow() { return gNow; }

enum Language { kEnglish = 0, kKorean = 1 };

// The window point at the centre of a node, for tapping it.
inline engine::Vec2 centreOf(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

inline engine::HarnessOptions harnessOptions(engine::Size window, bool pixels) {
  engine::HarnessOptions o;
  o.window = window;
  o.eglRenderer = pixels;
  return o;
}

class ShopTest : public ::testing::Test {
 protected:
  explicit ShopTest(engine::Size window = {480, 320}, bool pixels = false)
      : harness_(harnessOptions(window, pixels)) {
    gNow = 1'700'000'000;
    ParseUtils::setClock(&fakeNow);
    ScreenMetrics::compute(window);
    engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist");
    setLanguage(kEnglish);
    registerPages();
    engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  ~ShopTest() override { engine::setLogSink(nullptr); }

  // The running screen leaves while the test's members are alive: its exit still calls the host
  // (the Facebook shop removes its leaderboard view), and the test's host methods record into
  // them.
  void TearDown() override { engine::Director::getInstance()->reset(); }

  void setLanguage(Language language) {
    harness_.host().registerMethod(HostCalls::kBrindoKast, HostCalls::kGetLocalization.name,
                                   HostCalls::kGetLocalization.signature,
                                   [language](const std::vector<engine::host::Arg>&) {
                                     return engine::host::CallResult{true, language, {}};
                                   });
    UserOptions::setLocalizationData();
  }

  // Opens a page the way the game does and lets the replacement take effect.
  void open(int page) {
    PageUtils::jumpPage(page);
    harness_.step();
  }

  void tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness_.tap(centreOf(node));
    harness_.step();
  }

  // The page the running scene shows: its layer's tag, or the stand-in scene's.
  int runningPage() const {
    engine::Scene* scene = harness_.runningScene();
    if (!scene) return 0;
    if (scene->getTag() != engine::Node::kInvalidTag) return scene->getTag();
    return scene->getChildren().empty() ? 0 : scene->getChildren().front()->getTag();
  }
  int topPage() const { return PageUtils::pageStack().empty() ? 0 : PageUtils::pageStack().back(); }

  // The running shop screen's layer, and nodes below it by tag path.
  engine::Node* layer() const { return harness_.find({runningPage()}); }
  engine::Node* find(std::vector<int> path) const {
    path.insert(path.begin(), runningPage());
    return harness_.find(path);
  }

  int countLog(const std::string& part) const {
    int n = 0;
    for (const std::string& line : logLines_)
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  engine::Harness harness_;
  GameReset reset_;
  std::vector<std::string> logLines_;
  int openedLevel_ = -1;

 private:
  // The shop's own pages come from the page table.
  void registerPages() {
    for (int page : {PAGE_MAIN, PAGE_LEVEL_SELECT, PAGE_TROPHY}) {
      PageUtils::registerPage(page, [page] {
        engine::Ptr<engine::Scene> scene = engine::Scene::create();
        scene->setTag(page);
        return scene;
      });
    }
    PageUtils::registerLevelPage([this](int level) {
      openedLevel_ = level;
      engine::Ptr<engine::Scene> scene = engine::Scene::create();
      scene->setTag(PAGE_GAME);
      return scene;
    });
  }
};

}  // namespace shop_test
