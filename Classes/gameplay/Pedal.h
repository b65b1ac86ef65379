// Pedal: a platform the player stands on, drawn as its frame row repeated over its length.
//
// It checks the player every frame. A landing needs two checks in a row: one that arms the
// platform while the player is above its top and over it, and a later one in which the player
// has come down into its box. A player rising into it from below never arms it and passes
// through. The rainbow ground of a challenge run is tested against fixed heights of the play
// space instead of its box.
#pragma once

#include "gameplay/GameObject.h"

class Pedal : public GameObject {
 public:
  // The extra horizontal scale that closes the seams between tiles.
  static constexpr float kSeamScale = 0.003f;
  // A standing player counts as inside until it is this far above the top.
  static constexpr float kLeaveMargin = 10.0f;
  // The rainbow ground's heights in the play space's design points (not stretched to the
  // window: the game layer's scale does that for the picture).
  static constexpr float kGroundLandY = 125.0f;
  static constexpr float kGroundArmY = 124.0f;
  static constexpr float kGroundLeaveY = 140.0f;
  // The player's box is 32 points wide for the horizontal span test.
  static constexpr float kPlayerSpan = 32.0f;

  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void tick(float dt) override;
  void onTriggerEnter() override;
  void onTriggerExit() override;

  bool isArmed() const { return armed_; }
  int getRepeat() const { return repeat_; }
  float getLevelY() const { return levelY_; }

 protected:
  // The landing check shared by every platform.
  void checkPlayer();
  bool isGround() const { return ground_; }

  float levelY_ = 0;
  bool armed_ = false;
  int repeat_ = 1;
  bool ground_ = false;  // the rainbow ground, tested against fixed heights
};
