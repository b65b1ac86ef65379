// A fresh game for the level-display and currency tests: a headless harness with the real
// assets, a new player record on the harness's empty store, an empty page history and a calendar
// clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/SoundUtils.h"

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
  explicit HudTest(engine::Size window = {480, 320}) : harness_(options(window)) {
    gNow = 1'700'000'000;
    ParseUtils::setClock(&fakeNow);
    UserOptions::resetForTests();
    PageUtils::resetForTests();
    SoundUtils::resetForTests();
    engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist");
  }
  ~HudTest() override {
    UserOptions::resetForTests();
    PageUtils::resetForTests();
    ParseUtils::setClock(nullptr);
  }

  int topPage() const { return PageUtils::pageStack().empty() ? 0 : PageUtils::pageStack().back(); }

  engine::Harness harness_;

 private:
  static engine::HarnessOptions options(engine::Size window) {
    engine::HarnessOptions o;
    o.window = window;
    return o;
  }
};

}  // namespace hud_test
