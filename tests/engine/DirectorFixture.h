// A clean director for every test: no scene, schedules, actions or touch handlers before or after.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Director::getInstance()->reset(); }
  void TearDown() override { engine::Director::getInstance()->reset(); }

  engine::Director* director() { return engine::Director::getInstance(); }

  // Runs a fresh scene and hands it back.
  engine::Scene* runScene() {
    auto scene = engine::Scene::create();
    director()->runWithScene(scene);
    return scene;
  }

  void step(float dt = 1.0f / 60, int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->stepFrame(dt);
  }
};

// An interval action that records every fraction it is given.
class RecordingAction : public engine::ActionInterval {
 public:
  explicit RecordingAction(float duration, std::vector<std::string>* log = nullptr)
      : ActionInterval(duration), log_(log) {}
  void update(float t) override {
    fractions.push_back(t);
    if (log_) log_->push_back("action");
  }
  void stop() override {
    ++stops;
    ActionInterval::stop();
  }
  std::vector<float> fractions;
  int stops = 0;

 private:
  std::vector<std::string>* log_;
};

}  // namespace enginetest
