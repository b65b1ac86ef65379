// A level-object test bench: a harness on a chosen window, a fresh record, the player placed by
// its own level reset in a plain layer tagged 98 (where the darkness masks go), and the small
// catalogue of tests/fixtures/gameplay with frames of known sizes. Frames are stepped with a fixed
// dt of 1/60 s; the player ticks before any object made afterwards, as in a running level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

namespace gameplay_test {

constexpr float kDt = 1.0f / 60.0f;
// Fixture frame sizes, in points.
constexpr float kTileWidth = 106, kTileHeight = 26;  // catalogue size {2, 0.5}
constexpr float kBlockSide = 53;                     // catalogue size {1, 1}
constexpr float kSpringWidth = 53, kSpringHeight = 26;

// One frame of the player's fall or rise at `speed` m/s: 53 points per metre, damped by 0.99.
inline float stepAt(float speed) { return speed * 53 * kDt * 0.99f; }

class ObjectTest : public ::testing::Test {
 protected:
  explicit ObjectTest(engine::Size window = {480, 320}) : window_(window) {}

  void SetUp() override {
    engine::HarnessOptions options;
    options.window = window_;
    harness_ = std::make_unique<engine::Harness>(options);
    ScreenMetrics::compute(window_);
    UserOptions::resetForTests();
    SoundUtils::resetForTests();
    Player::resetForTests();
    engine::FrameCache::getInstance()->addSpriteFramesWithFile("CommonSheet.plist");
    registerFixtureFrames();
    GameObject::setCatalogueForTests(engine::PropertyList::fromFile(
        std::string(ZB_FIXTURES_DIR) + "/gameplay/catalogue/gameobjects.plist")["GameObjects"]);
    scene_ = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene_->addChild(layer_, 0, Player::kGameLayerTag);
    harness_->run(scene_.get());
  }

  void TearDown() override {
    engine::setLogSink(nullptr);
    Player::resetForTests();
    GameObject::forgetCatalogueForTests();
    layer_ = nullptr;
    scene_ = nullptr;
    harness_.reset();
    ScreenMetrics::resetToDefaults();
    UserOptions::resetForTests();
  }

  // The player after its level reset, standing in the layer (it starts at (134, 172) on 480×320).
  Player* placePlayer() {
    Player* player = Player::getInstance();
    player->initPlayer(nullptr);
    layer_->addChild(player);
    return player;
  }

  engine::Ptr<GameObject> makeObject(const std::string& name, engine::Vec2 metres = {0, 0},
                                     float speed = 0, float length = 0,
                                     const std::string& params = "", bool flipX = false) {
    auto object =
        GameObject::gameobjectWithData(name, metres, speed, 0, 0, length, "", params, flipX);
    if (object) layer_->addChild(object);
    return object;
  }

  // An object taken off its scroll and put at a point, so a test chooses where the player meets it.
  engine::Ptr<GameObject> makeObjectAt(const std::string& name, engine::Vec2 points,
                                       const std::string& params = "") {
    auto object = makeObject(name, {0, 0}, 0, 0, params);
    if (object) {
      object->stopAllActions();
      object->setPosition(points);
    }
    return object;
  }

  void step(int frames = 1) { harness_->step(kDt, frames); }

  // Log lines naming `needle` from now on.
  std::shared_ptr<std::vector<std::string>> captureLog(const std::string& needle) {
    auto lines = std::make_shared<std::vector<std::string>>();
    engine::setLogSink([lines, needle](const std::string& line) {
      if (line.find(needle) != std::string::npos) lines->push_back(line);
    });
    return lines;
  }

  int effectsPlayed(const std::string& name) {
    int n = 0;
    for (const std::string& path : harness_->audio().effectsPlayed()) n += path == name;
    return n;
  }

  engine::Size window_;
  std::unique_ptr<engine::Harness> harness_;
  engine::Ptr<engine::Scene> scene_;
  engine::Ptr<engine::Layer> layer_;

 private:
  static void registerFixtureFrames() {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("DarkMask.png");
    auto add = [&](const char* name, float w, float h) {
      auto frame = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h));
      engine::FrameCache::getInstance()->addSpriteFrame(frame.get(), name);
    };
    add("T_Tile_A.png", kTileWidth, kTileHeight);
    add("T_Tile_B.png", kTileWidth, kTileHeight);
    for (const char* name : {"T_Spring_1.png", "T_Spring_2.png", "T_Spring_3.png"})
      add(name, kSpringWidth, kSpringHeight);
    for (const char* name : {"T_Block_1.png", "T_Block_2.png", "T_Block_3.png"})
      add(name, kBlockSide, kBlockSide);
  }
};

}  // namespace gameplay_test
