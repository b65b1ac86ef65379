/*
 * Derives the screen factors from a window size. measure() works them out as a plain value,
 * compute() copies them into the game state through the references in ScreenMetrics, and design()
 * keeps its own result, which compute() does not change. A 960 x 640 window gives factor 2, half
 * sizes 480 and 320, and a deltaX of 120.
 */
#include "shell/ScreenMetrics.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "shell/GraphicUtils.h"

ScreenMetrics::Values ScreenMetrics::measure(const engine::Size& window) {
  const float w = window.width, h = window.height;
  Values v;
  v.window = window;
  // The minimum is taken in double precision, then stored as a float.
  v.factor = static_cast<float>(std::min(double(w) / 480.0, double(h) / 320.0));
  v.factorX = w / kDesignWidth;
  v.halfWidth = w / 2;
  v.halfHeight = h / 2;
  v.deltaX = (w - 720) / 2;
  // These calls receive v, so the factors are filled in before them.
  const engine::Vec2 a = GraphicUtils::calcMeter2Pixel(v, window, 1, engine::Vec2(-6, 0));
  const engine::Vec2 b = GraphicUtils::calcMeter2Pixel(v, window, 1, engine::Vec2(6, 0));
  v.deathZoom = engine::Rect(a.x, a.y, b.x - a.x, h);
  return v;
}

const ScreenMetrics::Values& ScreenMetrics::design() {
  static const Values designWindow = measure(engine::Size(kDesignWidth, kDesignHeight));
  return designWindow;
}

void ScreenMetrics::compute(const engine::Size& window) {
  const Values v = measure(window);
  FACTOR = v.factor;
  FACTOR_X = v.factorX;
  engine::logDebug("GameApp", "FACTOR_X = %f", FACTOR_X);
  HALF_WIDTH = v.halfWidth;
  HALF_HEIGHT = v.halfHeight;
  DELTA_X = v.deltaX;
  DEATH_ZOOM = v.deathZoom;
  engine::logDebug("GameApp", "window %.0fx%.0f FACTOR %f DEATH_ZOOM (%f, %f, %f, %f)",
                   window.width, window.height, FACTOR, DEATH_ZOOM.origin.x, DEATH_ZOOM.origin.y,
                   DEATH_ZOOM.size.width, DEATH_ZOOM.size.height);
}

// Assigns into the existing Window instead of replacing it, because the references in
// ScreenMetrics are bound to its fields.
void ScreenMetrics::resetToDefaults() { GameState::current().window = GameState::Window(); }
