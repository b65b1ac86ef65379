// ScreenMetrics: the factors from the 480 × 320 design space to the real window.
//
// Written once by the launch sequence and only read afterwards. Screens read them here as
// ScreenMetrics::FACTOR and so on (GameApp derives from this, but it is the floor above them).
// The values themselves are the game state's (`GameState::window`), so a game reset renews them
// with the rest; the names below are references to them.
#pragma once

#include "engine/base/Geometry.h"
#include "shell/GameState.h"

struct ScreenMetrics {
  static constexpr float kDesignWidth = 480.0f;
  static constexpr float kDesignHeight = 320.0f;

  static inline float& FACTOR = GameState::current().window.factor;           // min(W/480, H/320)
  static inline float& FACTOR_X = GameState::current().window.factorX;        // W / 480
  static inline float& HALF_WIDTH = GameState::current().window.halfWidth;    // W / 2
  static inline float& HALF_HEIGHT = GameState::current().window.halfHeight;  // H / 2
  // (W − 720) / 2, negative on narrow windows
  static inline float& DELTA_X = GameState::current().window.deltaX;
  // The play band: level objects that leave it horizontally are removed.
  static inline engine::Rect& DEATH_ZOOM = GameState::current().window.deathZoom;

  // The metrics one window size gives, as a value: the statics above are those of the real
  // window, `design()` those of the 480 × 320 design window itself.
  struct Values {
    engine::Size window{kDesignWidth, kDesignHeight};
    float factor = 1.0f;
    float factorX = 1.0f;
    float halfWidth = kDesignWidth / 2;
    float halfHeight = kDesignHeight / 2;
    float deltaX = 0.0f;
    engine::Rect deathZoom{0, 0, 0, 0};
  };
  static Values measure(const engine::Size& window);
  static const Values& design();

  // Computes every value for a window of the given size (the launch sequence's steps 2 to 6).
  static void compute(const engine::Size& window);
  // Back to the values before launch (tests start from them).
  static void resetToDefaults();
};
