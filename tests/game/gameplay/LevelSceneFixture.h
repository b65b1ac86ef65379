// A level scene driven through the headless harness: a fresh record and game state (through the
// level runner's preparation), optionally a fixture folder whose levels/ take the place of the
// shipped ones, and frame-by-frame steps of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/LevelRunner.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/Files.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GameState.h"
#include "shell/ParseUtils.h"

// "800x480": a window parameter as a test name.
inline std::string windowName(const testing::TestParamInfo<engine::Size>& info) {
  return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}

class LevelSceneTest : public testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  void TearDown() override {
    run_.reset();
    harness_.reset();
    engine::setLogSink(nullptr);
    UserOptions::setIsOnChallenge(false);
    UserOptions::resetForTests();
    GameState::reset();
  }

  // A harness of the given window; with a fixture folder its levels/ come first.
  engine::Harness& makeHarness(engine::Size window = {480, 320}, const std::string& fixture = {},
                               bool pixels = false) {
    run_.reset();
    harness_.reset();
    engine::HarnessOptions options;
    options.window = window;
    options.eglRenderer = pixels;
    harness_.emplace(options);
    if (!fixture.empty()) {
      engine::Files* files = engine::Files::getInstance();
      files->setSearchPaths({ZB_ASSETS_DIR, ZB_STAGED_DIR});
      files->setResourceRoot(std::string(ZB_FIXTURES_DIR "/gameplay/") + fixture);
    }
    return *harness_;
  }

  // Opens the level in the current harness (made with defaults when there is none).
  bool open(int level, bool challenge = false, uint32_t seed = 1) {
    if (!harness_) makeHarness();
    LevelRunOptions options;
    options.level = level;
    options.challenge = challenge;
    options.seed = seed;
    run_.emplace(*harness_, options);
    return run_->prepare();
  }
  bool openFixture(const std::string& fixture, int level = 0, bool challenge = false,
                   uint32_t seed = 1) {
    makeHarness({480, 320}, fixture);
    return open(level, challenge, seed);
  }

  GameLayer* layer() const { return run_ ? run_->layer() : nullptr; }
  Player* player() const { return Player::getInstance(); }
  void frames(int n) { harness_->step(kDt, n); }
  // Steps frames until `done` holds; false when it still does not after `maxFrames` (a run that
  // ended early would otherwise hold a test forever).
  template <typename Done>
  bool stepUntil(Done done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
    return done();
  }
  // Steps until the player is placed and touches count (the first playable frame).
  void untilPlayable() {
    for (int i = 0; i < 200 && !(layer() && layer()->isTouchEnabled()); ++i) frames(1);
    ASSERT_TRUE(layer() && layer()->isTouchEnabled());
  }
  void tap() { run_->touch(); }

  // Children of a node that are level objects of the given catalogue name.
  static int countObjects(engine::Node* node, const std::string& name) {
    int n = 0;
    if (!node) return 0;
    for (const auto& child : node->getChildren()) {
      const auto* object = dynamic_cast<const GameObject*>(child.get());
      n += object && object->getObjectName() == name;
    }
    return n;
  }

  // Log lines said while the sink is on.
  void captureLog() {
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  int logLinesWith(const std::string& text) const {
    int n = 0;
    for (const auto& line : log_) n += line.find(text) != std::string::npos;
    return n;
  }

  std::optional<engine::Harness> harness_;
  std::optional<LevelRun> run_;
  std::vector<std::string> log_;
};
