// A fresh game for the menu screens: a headless harness with the real assets, the game reset
// (new record on the harness's empty store, empty page history, no splash played yet), the
// screen metrics of the window, and the host's language and Facebook state under the test's
// control. The menu pages are the real screens; the shop pages build an empty scene tagged with
// their page number, so a test sees where a button led.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameReset.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "host/FBDelegate.h"
#include "host/HostCalls.h"
#include "menus/LevelSelectLayer.h"
#include "menus/MainLayer.h"
#include "menus/ThophyLayer.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

namespace menus_test {

using Kind = engine::RecordingAudioBackend::Kind;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kClick = "se/button_click.mp3";

inline engine::HarnessOptions windowOf(engine::Size window, bool pixels = false) {
  engine::HarnessOptions options;
  options.window = window;
  options.eglRenderer = pixels;
  return options;
}

class MenusTest : public ::testing::Test {
 protected:
  explicit MenusTest(engine::Size window = {480, 320}, bool pixels = false)
      : harness_(windowOf(window, pixels)) {
    ScreenMetrics::compute(window);
    // The other screens are not under test here: each stands in as an empty scene.
    for (int page : {PAGE_FACEBOOK_SHOP, PAGE_SHOP, PAGE_SIMPLE_SHOP, PAGE_COIN_SHOP}) {
      PageUtils::registerPage(page, [page] {
        auto scene = engine::Scene::create();
        scene->setTag(page);
        return scene;
      });
    }
    engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist", "UISheet.png");
    setLanguage(0);
    setLoggedIn(false);
  }

  // 0 English, 1 Korean, as the host reports it.
  void setLanguage(int language) {
    harness_.host().registerMethod(HostCalls::kBrindoKast, "getLocalization", "()I",
                                   [language](const auto&) {
                                     engine::host::CallResult r;
                                     r.intValue = language;
                                     return r;
                                   });
    UserOptions::setLocalizationData();
  }
  void setLoggedIn(bool loggedIn) {
    harness_.host().registerMethod(HostCalls::kAndroidDelegate, "isLogedIn", "()I",
                                   [loggedIn](const auto&) {
                                     engine::host::CallResult r;
                                     r.intValue = loggedIn ? 1 : 0;
                                     return r;
                                   });
  }

  // Opens a page as a player reaches it and lets its entry run.
  void open(int page) {
    if (!harness_.runningScene()) {
      auto blank = engine::Scene::create();
      harness_.run(blank);
    }
    PageUtils::jumpPage(page);
    harness_.step(kFrame);
  }
  // The screen layer of the running scene (its first child), as the given class.
  template <typename Screen>
  Screen* screen() const {
    engine::Scene* scene = harness_.runningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<Screen*>(scene->getChildren().front().get());
  }
  int runningPage() const {
    engine::Scene* scene = harness_.runningScene();
    return scene ? scene->getTag() : 0;
  }
  int topPage() const { return PageUtils::pageStack().empty() ? 0 : PageUtils::pageStack().back(); }

  // Taps a point given in a screen's design layout: an offset from the window centre in the
  // screen's own (scaled) coordinates, as its menus place their buttons.
  void tapDesign(const engine::Node* screenLayer, engine::Vec2 offsetFromCentre) {
    harness_.tap(windowPointOf(screenLayer, offsetFromCentre));
    harness_.step(kFrame);
  }
  engine::Vec2 windowPointOf(const engine::Node* screenLayer, engine::Vec2 offsetFromCentre) const {
    const engine::Size win = harness_.windowSize();
    return screenLayer->convertToWorldSpace(
        {win.width / 2 + offsetFromCentre.x, win.height / 2 + offsetFromCentre.y});
  }
  // The window point at the centre of a node, for tapping it.
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  void tapNode(const engine::Node* node) {
    harness_.tap(centreOf(node));
    harness_.step(kFrame);
  }

  size_t clicks() {
    size_t n = 0;
    for (const std::string& effect : harness_.audio().effectsPlayed()) n += effect == kClick;
    return n;
  }
  size_t hostCalls(const std::string& method) { return harness_.host().callsTo(method).size(); }
  std::vector<int> facebookCommands() {
    std::vector<int> commands;
    for (const auto& call : harness_.host().callsTo(HostCalls::kFacebookCommand.name))
      if (!call.args.empty()) commands.push_back(std::get<int>(call.args[0]));
    return commands;
  }

  engine::Harness harness_;
  GameReset reset_;
};

}  // namespace menus_test
