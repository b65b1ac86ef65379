// A fresh game for the level-display and currency tests: a headless harness with the real
// assets, the game reset (a new player record on the harness's empty store, the page
// table, an empty page history), the window's screen metrics and a calendar clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "app/GameReset.h"
#include "engine/base/Geometry.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"

namespace hud_test {

inline std::time_t gNow = 1'700'000'000;
inline std::time_t fakeNow() { return gNow; }

// The window point at the centre of a node, for tapping it.
inline engine::Vec2 centreOf(const engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

class HudTest : public ::testing::Test {
 protected:
  explicit HudTest(engine::Size window = {480, 320}, bool pixels = false)
      : harness_(options(window, pixels)) {
    ScreenMetrics::compute(window);
    gNow = 1'700'000'000;
    ParseUtils::setClock(&fakeNow);
    // What the launch loads for every screen: the shared interface sheet.
    engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist");
  }

  int topPage() const { return PageUtils::pageStack().empty() ? 0 : PageUtils::pageStack().back(); }

  engine::Harness harness_;
  GameReset reset_;

 private:
  static engine::HarnessOptions options(engine::Size window, bool pixels) {
    engine::HarnessOptions o;
    o.window = window;
    o.eglRenderer = pixels;
    return o;
  }
};

}  // namespace hud_test
