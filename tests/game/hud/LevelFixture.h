// A level scene under test: the real level opened through navigation, played through the
// harness's input path with whole 1/60 s frames, on a fresh game.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/hud/HudFixture.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"

namespace hud_test {

// Whether a node is a sprite showing the named picture (a sheet frame or a picture file).
inline bool shows(const engine::Node* node, const std::string& picture) {
  auto* sprite = dynamic_cast<const engine::Sprite*>(node);
  if (!sprite || picture.empty()) return false;
  if (engine::SpriteFrame* frame = engine::FrameCache::getInstance()->findSpriteFrame(picture)) {
    if (sprite->isFrameDisplayed(frame)) return true;
  }
  engine::Texture* texture = engine::TextureCache::getInstance()->getTextureForKey(picture);
  return texture && sprite->getTexture() == texture && !sprite->getSpriteFrame();
}

// The nodes of a subtree (the root included) showing a picture.
inline int countShowing(const engine::Node* root, const std::string& picture) {
  if (!root) return 0;
  int n = shows(root, picture) ? 1 : 0;
  for (const auto& child : root->getChildren()) n += countShowing(child.get(), picture);
  return n;
}

inline engine::Node* findShowing(engine::Node* root, const std::string& picture) {
  if (!root) return nullptr;
  if (shows(root, picture)) return root;
  for (const auto& child : root->getChildren()) {
    if (engine::Node* found = findShowing(child.get(), picture)) return found;
  }
  return nullptr;
}

// A menu item of a menu whose normal picture is the named one.
inline engine::Node* buttonShowing(engine::Node* menu, const std::string& picture) {
  if (!menu) return nullptr;
  for (const auto& item : menu->getChildren()) {
    for (const auto& part : item->getChildren()) {
      if (shows(part.get(), picture)) return item.get();
    }
  }
  return nullptr;
}

class LevelTest : public HudTest {
 public:
  explicit LevelTest(engine::Size window = {480, 320}, bool pixels = false)
      : HudTest(window, pixels) {}
  ~LevelTest() override { engine::Files::getInstance()->resetToDefaults(); }

  // Level 0 becomes a level of one endless floor: the player stands and the run never ends by
  // itself, so effects can run their whole length.
  void useFloorLevel() {
    engine::Files* files = engine::Files::getInstance();
    files->setSearchPaths({ZB_ASSETS_DIR, ZB_STAGED_DIR});
    files->setResourceRoot(ZB_FIXTURES_DIR "/gameplay/floor");
  }

  // Opens the level and plays until `levelSeconds` of level time have passed (the player is
  // placed at 0.5 s; pausing is possible from 0.8 s).
  GameLayer* openLevel(int level, float levelSeconds = 1.0f) {
    PageUtils::jumpPage(PAGE_GAME, level);
    harness_.step();
    GameLayer* game = layer();
    if (!game) return nullptr;
    // The start title takes 1.3 s before level time begins; a level that never gets there fails
    // the test instead of hanging it.
    for (int frame = 0;
         frame < 60 * 30 && game->getElapsed() < levelSeconds && !game->hasRunEnded(); ++frame) {
      harness_.step();
    }
    EXPECT_GE(game->getElapsed(), levelSeconds) << "level " << level << " did not get going";
    return game;
  }

  GameLayer* layer() const {
    return dynamic_cast<GameLayer*>(harness_.find({GameLayer::kLayerTag}));
  }
  engine::Node* hud(int tag) const {
    engine::Node* menu = layer()->getChildByTag(GameLayer::kHudMenuTag);
    return menu ? menu->getChildByTag(tag) : nullptr;
  }
  engine::Node* itemButton(int item) const { return hud(GameLayer::kItemButtonTagBase + item); }
  engine::Node* panel() const { return layer()->getChildByTag(GameLayer::kPanelTag); }
  engine::Node* panelMenu() const { return layer()->getChildByTag(GameLayer::kPanelMenuTag); }
  engine::Node* panelButton(const char* localizedKey) const {
    return buttonShowing(panelMenu(), UserOptions::getLocalizationByKey(localizedKey));
  }
  void tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness_.tap(centreOf(node));
  }
  // Taps a result or pause button once its menu has appeared.
  void tapPanelButton(const char* localizedKey) {
    harness_.advance(0.5f);
    tap(panelButton(localizedKey));
  }
  void hitPlayer() { Player::getInstance()->handleEvent(GameEvent(GameEvent::HIT)); }
  float timeScale() const { return engine::Director::getInstance()->getTimeScale(); }
  // The level scene that is running (after a pending replacement has taken effect).
  GameLayer* runningLevel() {
    harness_.step();
    return layer();
  }
};

}  // namespace hud_test
