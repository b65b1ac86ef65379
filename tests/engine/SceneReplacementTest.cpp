// Scene changes: immediate for the first scene, deferred to the end of the frame step afterwards,
// with the old scene's exit, clean-up and destruction before the new scene enters.
#include <gtest/gtest.h>

#include "DirectorFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class LoggingScene : public Scene {
 public:
  LoggingScene(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  ~LoggingScene() override { log_->push_back(name_ + " destroyed"); }
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(name_ + " enter");
  }
  void onExit() override {
    log_->push_back(name_ + " exit");
    Scene::onExit();
  }
  void cleanup() override {
    log_->push_back(name_ + " cleanup");
    Scene::cleanup();
  }

 protected:
  std::string name_;
  Log* log_;
};

// Replaces itself as soon as it enters, as a splash screen does.
class SplashScene : public LoggingScene {
 public:
  using LoggingScene::LoggingScene;
  void onEnter() override {
    LoggingScene::onEnter();
    Director::getInstance()->replaceScene(make<LoggingScene>("menu", log_));
  }
};

class SceneReplacementTest : public enginetest::DirectorTest {
 protected:
  Log log;  // outlives the scenes, which the fixture's tear-down may destroy
};

TEST_F(SceneReplacementTest, FirstSceneEntersAtOnce) {
  director()->runWithScene(make<LoggingScene>("a", &log));
  EXPECT_EQ(log, Log{"a enter"});
  EXPECT_TRUE(director()->getRunningScene()->isRunning());
}

TEST_F(SceneReplacementTest, ReplacementWaitsForTheEndOfTheFrameStepAndRunsInOrder) {
  director()->runWithScene(make<LoggingScene>("old", &log));
  Scene* old = director()->getRunningScene();
  auto button = Node::create();
  old->addChild(button);
  // A button of the old scene replaces it from a tick; the rest of the frame still runs.
  bool laterTickRan = false;
  button->schedule(
      [&](float) {
        director()->replaceScene(make<LoggingScene>("new", &log));
        log.push_back("replace asked");
        EXPECT_EQ(director()->getRunningScene(), old);
      },
      "button");
  button->schedule(
      [&](float) {
        laterTickRan = true;
        log.push_back("later tick");
      },
      "later");

  log.clear();
  director()->stepFrame(1.0f / 60);
  EXPECT_TRUE(laterTickRan);
  EXPECT_EQ(log, (Log{"replace asked", "later tick", "old exit", "old cleanup", "old destroyed",
                      "new enter"}));
  EXPECT_NE(director()->getRunningScene(), nullptr);
  EXPECT_TRUE(director()->getRunningScene()->isRunning());
}

TEST_F(SceneReplacementTest, OldSceneTreeIsStoppedBeforeTheNewSceneEnters) {
  Scene* old = runScene();
  auto keptChild = Node::create();  // somebody still holds a child of the old scene
  old->addChild(keptChild);
  int ticks = 0;
  keptChild->schedule([&](float) { ++ticks; }, "tick");
  keptChild->runAction(make<enginetest::RecordingAction>(5.0f));

  director()->replaceScene(make<LoggingScene>("new", &log));
  EXPECT_EQ(ticks, 0);
  director()->stepFrame(1.0f / 60);
  EXPECT_EQ(ticks, 1);  // the old scene still ticked in its last frame
  EXPECT_FALSE(keptChild->isRunning());
  EXPECT_FALSE(keptChild->isScheduled("tick"));
  EXPECT_EQ(keptChild->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(keptChild->getParent(), nullptr);
  director()->stepFrame(1.0f / 60);
  EXPECT_EQ(ticks, 1);
}

TEST_F(SceneReplacementTest, LastRequestOfAFrameWinsAndTheOthersNeverEnter) {
  runScene();
  director()->replaceScene(make<LoggingScene>("first", &log));
  director()->replaceScene(make<LoggingScene>("second", &log));
  EXPECT_EQ(log, Log{"first destroyed"});
  director()->stepFrame(1.0f / 60);
  EXPECT_EQ(log, (Log{"first destroyed", "second enter"}));
}

TEST_F(SceneReplacementTest, ASceneReplacedWhileEnteringWaitsForTheNextFrame) {
  runScene();
  director()->replaceScene(make<SplashScene>("splash", &log));
  director()->stepFrame(1.0f / 60);
  EXPECT_EQ(log, Log{"splash enter"});
  director()->stepFrame(1.0f / 60);
  EXPECT_EQ(log, (Log{"splash enter", "splash exit", "splash cleanup", "splash destroyed",
                      "menu enter"}));
}

TEST_F(SceneReplacementTest, ResetDropsTheRunningSceneWithItsExit) {
  director()->runWithScene(make<LoggingScene>("a", &log));
  director()->reset();
  EXPECT_EQ(log, (Log{"a enter", "a exit", "a cleanup", "a destroyed"}));
  EXPECT_EQ(director()->getRunningScene(), nullptr);
}

}  // namespace
