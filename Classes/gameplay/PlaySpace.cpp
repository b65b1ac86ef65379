/*
 * Forwards to GraphicUtils and ScreenMetrics, passing the fixed design metrics for the metre
 * conversion and the death band, so neither varies with the window.
 */
#include "gameplay/PlaySpace.h"

#include "shell/GraphicUtils.h"
#include "shell/ScreenMetrics.h"

engine::Vec2 PlaySpace::origin() { return GraphicUtils::relativePoint(engine::Vec2(0, 0)); }

engine::Vec2 PlaySpace::calcMeter2Pixel(const engine::Size& size, int ratio,
                                        const engine::Vec2& metres) {
  return GraphicUtils::calcMeter2Pixel(ScreenMetrics::design(), size, ratio, metres);
}

const engine::Rect& PlaySpace::deathZoom() { return ScreenMetrics::design().deathZoom; }
