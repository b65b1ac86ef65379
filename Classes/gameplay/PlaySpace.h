// PlaySpace: the points a level is played in, the same on every window.
//
// The level scene's layer is scaled from the 480 × 320 design to the window (FACTOR_X across,
// FACTOR up, about the window's centre). Its play nodes, which hold the level objects and the
// player, stand at the design area's bottom-left corner inside it, so everything that moves,
// lands, hits or leaves the play band is worked out in design points: on a 480 × 320 window they
// are window points, on any other the layer's scale alone maps them onto the window. No quantity
// of a run depends on the window, so the same level, touches and seed give the same run on a
// phone as on the design window, down to the last bit of every float.
#pragma once

#include "engine/base/Geometry.h"

class PlaySpace {
 public:
  PlaySpace() = delete;

  // Where the play nodes stand in the game layer's own points: the design area's corner.
  static engine::Vec2 origin();
  // GraphicUtils::calcMeter2Pixel as it reads on the design window.
  static engine::Vec2 calcMeter2Pixel(const engine::Size& size, int ratio,
                                      const engine::Vec2& metres);
  // DEATH_ZOOM as it reads on the design window: the band objects are removed outside of.
  static const engine::Rect& deathZoom();
};
