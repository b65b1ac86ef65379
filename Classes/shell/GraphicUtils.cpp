/*
 * Turns design-space points and measures in metres into window points. The short overloads gather
 * the current screen metrics into one value and pass it to the overloads that do the arithmetic,
 * so a caller can supply the metrics of another window instead. The stretch functions at the end
 * use no metrics: they ask the director for the window size at each call.
 */
#include "shell/GraphicUtils.h"

#include "engine/core/Director.h"
#include "shell/ScreenMetrics.h"

namespace {

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// The design sizes themselves are used as they are.
bool isDesignWindow(const engine::Size& w) {
  return (w.width == 480 && w.height == 320) || (w.width == 320 && w.height == 480);
}

// The screen metrics of the launch with the window the director reports.
ScreenMetrics::Values realWindow() {
  ScreenMetrics::Values v;
  v.window = windowSize();
  v.factor = ScreenMetrics::FACTOR;
  v.factorX = ScreenMetrics::FACTOR_X;
  v.halfWidth = ScreenMetrics::HALF_WIDTH;
  v.halfHeight = ScreenMetrics::HALF_HEIGHT;
  v.deltaX = ScreenMetrics::DELTA_X;
  v.deathZoom = ScreenMetrics::DEATH_ZOOM;
  return v;
}

}  // namespace

engine::Vec2 GraphicUtils::relativePoint(const engine::Vec2& p) {
  return {ScreenMetrics::HALF_WIDTH - 240 + p.x, ScreenMetrics::HALF_HEIGHT - 160 + p.y};
}

engine::Vec2 GraphicUtils::relativeCenterPoint(const engine::Size& size, float s) {
  return relativeCenterPoint(realWindow(), size, s);
}

// The width test and y use the unscaled size; only the x offset applies s. A 400 × 300 size at s
// 0.5 on the design window gives x = 240 - 100 = 140 and y = 160 - 300 = -140.
engine::Vec2 GraphicUtils::relativeCenterPoint(const ScreenMetrics::Values& on,
                                               const engine::Size& size, float s) {
  const float w = size.width, h = size.height;
  const float y = on.halfHeight - h;
  float x;
  if (w <= on.window.width) {
    x = on.halfWidth - (w * s) * 0.5f;
  } else if (on.factor == 1.0f) {
    x = -(w * s) * 0.5f - 120;
  } else {
    x = -(w * s) * 0.5f + on.deltaX;
  }
  return {x, y};
}

engine::Vec2 GraphicUtils::calcMeter2Pixel(const engine::Size& size, int ratio, const engine::Vec2& m) {
  return calcMeter2Pixel(realWindow(), size, ratio, m);
}

engine::Vec2 GraphicUtils::calcMeter2Pixel(const ScreenMetrics::Values& on, const engine::Size& size,
                                           int ratio, const engine::Vec2& m) {
  const float r = static_cast<float>(ratio);
  const engine::Vec2 c = relativeCenterPoint(on, size, r);
  // Adding half the scaled width cancels the half subtracted above, so x starts at halfWidth for a
  // size that fits the window, and at -120 or deltaX for a wider one.
  const engine::Vec2 origin(c.x + (size.width * r) * 0.5f, c.y);
  return {origin.x + m.x * 106 * 0.5f, origin.y + m.y * 106 * 0.5f};
}

engine::Rect GraphicUtils::calcRect(const engine::Vec2& origin, const engine::Size& m) {
  return {origin.x, origin.y, m.width * 106 * 0.5f, m.height * 106 * 0.5f};
}

// On a 960 × 640 window x 100 becomes 200.
float GetPointbyAndroidX(float x) {
  const engine::Size w = windowSize();
  return isDesignWindow(w) ? x : (w.width * x) / 480;
}

float GetPointbyAndroidY(float y) {
  const engine::Size w = windowSize();
  return isDesignWindow(w) ? y : (w.height * y) / 320;
}

engine::Vec2 GetPointbyAndroidXandY(float x, float y) {
  return {GetPointbyAndroidX(x), GetPointbyAndroidY(y)};
}
