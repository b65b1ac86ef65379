// GraphicUtils: coordinate helpers from the 480 × 320 design space and from metres (53 points
// per metre) to window points, plus the three stretch functions that scale design coordinates
// to the window's width and height.
#pragma once

#include "engine/base/Geometry.h"
#include "shell/ScreenMetrics.h"

class GraphicUtils {
 public:
  GraphicUtils() = delete;

  static constexpr float kPointsPerMetre = 106 * 0.5f;

  // Shifts a design point so the design area sits centred in the window (no scaling).
  static engine::Vec2 relativePoint(const engine::Vec2& designPoint);
  static engine::Vec2 relativeCenterPoint(const engine::Size& size, float scale);
  // A point in metres to window points, from the origin derived from `size` and `ratio`.
  static engine::Vec2 calcMeter2Pixel(const engine::Size& size, int ratio, const engine::Vec2& metres);
  // The same two on the window the metrics describe (the level plays on the design window's).
  static engine::Vec2 relativeCenterPoint(const ScreenMetrics::Values& on, const engine::Size& size,
                                          float scale);
  static engine::Vec2 calcMeter2Pixel(const ScreenMetrics::Values& on, const engine::Size& size,
                                      int ratio, const engine::Vec2& metres);
  // The origin unchanged, the extent in metres turned into points.
  static engine::Rect calcRect(const engine::Vec2& origin, const engine::Size& metres);
};

// Stretch design coordinates to the window, except on a window of exactly 480 × 320 or 320 × 480.
float GetPointbyAndroidX(float x);
float GetPointbyAndroidY(float y);
engine::Vec2 GetPointbyAndroidXandY(float x, float y);
