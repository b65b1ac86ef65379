// MotionRules: how things move in the play space, each rule once, with its unit.
//
// Speeds are in metres per second and positions in design points (53 to the metre on every
// window); one frame's displacement is the speed times the points per metre times the frame time,
// damped by kStepDamping. The player, the platforms that drop or glide, the moving hazard, the
// scroll of every object and the bot's course model all read these, so the bot can never plan
// with other physics than the game's.
#pragma once

#include "shell/GraphicUtils.h"

namespace MotionRules {

// Design points per metre.
constexpr float kPointsPerMetre = GraphicUtils::kPointsPerMetre;
// Metres per second squared, pulling the player and a dropping platform alike.
constexpr float kGravity = 35.0f;
// Metres per second upward: the first jump (also the spring's launch) and every jump in the air.
constexpr float kFirstJumpSpeed = 9.54f;
constexpr float kAirJumpSpeed = 8.5f;
// Metres per second: the drop after walking off a platform's end.
constexpr float kWalkOffSpeed = -10.0f;
// Every frame's displacement is damped by this factor.
constexpr float kStepDamping = 0.99f;

// Seconds between two overlap checks of a block against the player (platforms check every frame).
constexpr float kOverlapCheckInterval = 0.024f;
// The player's box in metres, from its position (bottom-left).
constexpr float kPlayerBoxWidth = 0.6f;
constexpr float kPlayerBoxHeight = 0.71f;

// The scroll: every object travels kScrollDistance points toward its side (less the
// kScrollOffset it starts in) in kScrollSeconds / (|speed| × kScrollSpeedFactor) seconds.
constexpr float kScrollDistance = 24000.0f;
constexpr float kScrollOffset = 960.0f;
constexpr double kScrollSeconds = 450.0;
constexpr double kScrollSpeedFactor = 0.955;

// Points moved in `dt` seconds at `speed` metres per second.
inline float stepPoints(float speed, float dt) {
  return speed * kPointsPerMetre * dt * kStepDamping;
}
// Points moved in `dt` seconds per metre per second of speed (multiply by the speed).
inline float pointsPerSpeed(float dt) { return kPointsPerMetre * dt * kStepDamping; }

}  // namespace MotionRules
