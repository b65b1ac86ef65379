// GameState: the game's mutable process-wide state, in one object.
//
// What the game keeps between scenes (the window's factors, the running level's score and flags,
// the object catalogue, the player node, the menus' flags, the page stack, the random sequence,
// the pending purchase…) lives here as fields with their fresh-process values, and the names the
// game talks to (`ScreenMetrics::FACTOR`, `GameLayer::getScore`, `Player::getInstance`,
// `PageUtils::pageStack`, `ParseUtils::getRandom`, …) read and write these fields. A reset
// replaces the whole object (`GameState::reset()`), so a field added here is reset by
// construction: no list to keep.
//
// The object stays at one address for the process (a reset assigns a fresh value to it), so a
// reference taken to a field stays valid across resets.
//
// Only plain values and engine types live here: this header sits on the ground floor of the game
// and includes nothing above it. The saved record (UserOptions) keeps its own state and its own
// reset; only its flow between runs (RunFlow) is held here.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Node.h"
#include "shell/RunFlow.h"

struct GameState {
  // The level scene's class-wide values.
  struct Level {
    int score = 0;
    bool paused = false;
    bool endingShown = false;
    bool darknessSet = false;
    // The challenge cursor: next record of the list in use, the list's own clock, and whether
    // the list ran out this frame.
    struct ChallengeCursor {
      int next = 0;
      float clock = 0;
      bool finished = false;
      bool operator==(const ChallengeCursor&) const = default;
    } challenge;
    bool operator==(const Level&) const = default;
  };

  // The object catalogue (GameObjects.plist's "GameObjects"), read once on first use.
  struct Catalogue {
    bool loaded = false;
    engine::PropertyList objects;
  };

  // The player: one node for the process, made on first use, plus the no-damage flag of the
  // "no damage" item. The node is a Player (gameplay/); this floor knows it as a node.
  struct PlayerState {
    engine::Ptr<engine::Node> node;
    bool noDamage = false;
  };

  struct Menus {
    bool splashShown = false;  // the main menu's logo moves run once per process
    bool boardOpen = false;    // a leaderboard request is open
    bool operator==(const Menus&) const = default;
  };

  // The window's factors from the 480 × 320 design space (ScreenMetrics::FACTOR and the rest);
  // these are the design window's own until the launch measures the real one.
  struct Window {
    float factor = 1.0f;
    float factorX = 1.0f;
    float halfWidth = 240.0f;
    float halfHeight = 160.0f;
    float deltaX = 0.0f;
    engine::Rect deathZoom{0, 0, 0, 0};
  };

  using ClockFunction = std::time_t (*)();

  Window window;
  RunFlow flow;  // the level chosen, the continue point, challenge mode (UserOptions::runFlow)
  Level level;
  Catalogue catalogue;
  PlayerState player;
  Menus menus;
  std::vector<int> pages;         // the page stack, bottom first
  std::string music;              // the background music playing, "" when none
  uint32_t randomState = 0;       // 0: the next draw seeds from the clock
  ClockFunction clock = nullptr;  // null: the wall clock
  int pendingPurchase = -1;       // the coin pack being bought; -1 (kNoPurchase) when none
  std::set<std::string> reportedMissingHostMethods;  // said once each, not at every call
  Json::Value facebookUser;                          // the signed-in user the host last sent
  const engine::Node* rankViewOwner = nullptr;       // the scene whose leaderboard the host shows

  // The one object.
  static GameState& current();
  // Back to a freshly launched process: the player node leaves its scene (its ticks and actions
  // stop), then the object is replaced by a fresh one.
  static void reset();
  // The player node leaves its scene and is forgotten, so the next use makes a fresh one.
  void resetPlayer();
};
