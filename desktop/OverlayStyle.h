// Shared look of the desktop host's overlays (store and quit dialogs, notices, the leaderboard):
// the stand-ins for the phone's system dialogs, drawn over the game with engine nodes.
#pragma once

#include <algorithm>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/TouchDispatcher.h"

namespace desktop::overlay {

constexpr const char* kFont = "fonts/NanumGothic.ttf";
// Above anything a game scene holds.
constexpr int kZOrder = 100000;
// Asked before the game's menus and popups, as a system dialog would be.
constexpr int kTouchPriority = engine::TouchPriority::kHostOverlay;

constexpr engine::Color4B kDim{0, 0, 0, 150};
constexpr engine::Color4B kPanel{36, 40, 52, 235};
constexpr engine::Color4B kButton{70, 110, 200, 255};
constexpr engine::Color4B kButtonSecondary{90, 94, 106, 255};
constexpr engine::Color3B kText{255, 255, 255};
constexpr engine::Color3B kMutedText{200, 204, 214};

// Overlays are laid out for the 480 × 320 design window and scaled like the game's own screens.
inline float scaleFor(const engine::Size& window) {
  return std::max(0.5f, std::min(window.width / 480.0f, window.height / 320.0f));
}

}  // namespace desktop::overlay
