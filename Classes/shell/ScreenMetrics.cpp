#include "shell/ScreenMetrics.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "shell/GraphicUtils.h"

void ScreenMetrics::compute(const engine::Size& window) {
  const float w = window.width, h = window.height;
  // The minimum is taken in double precision, then stored as a float.
  FACTOR = static_cast<float>(std::min(double(w) / 480.0, double(h) / 320.0));
  FACTOR_X = w / kDesignWidth;
  engine::logDebug("GameApp", "FACTOR_X = %f", FACTOR_X);
  HALF_WIDTH = w / 2;
  HALF_HEIGHT = h / 2;
  DELTA_X = (w - 720) / 2;
  const engine::Vec2 a = GraphicUtils::calcMeter2Pixel(window, 1, engine::Vec2(-6, 0));
  const engine::Vec2 b = GraphicUtils::calcMeter2Pixel(window, 1, engine::Vec2(6, 0));
  DEATH_ZOOM = engine::Rect(a.x, a.y, b.x - a.x, h);
  engine::logDebug("GameApp", "window %.0fx%.0f FACTOR %f DEATH_ZOOM (%f, %f, %f, %f)", w, h,
                   FACTOR, DEATH_ZOOM.origin.x, DEATH_ZOOM.origin.y, DEATH_ZOOM.size.width,
                   DEATH_ZOOM.size.height);
}

void ScreenMetrics::resetToDefaults() {
  FACTOR = 1.0f;
  FACTOR_X = 1.0f;
  HALF_WIDTH = 240.0f;
  HALF_HEIGHT = 160.0f;
  DELTA_X = 0.0f;
  DEATH_ZOOM = engine::Rect(0, 0, 0, 0);
}
