// WeakPedal: a platform that stops and drops away a set time after the player lands on it.
//
// "params" is the break delay in seconds (not a number: 0). Once the delay is used up the
// platform leaves its scroll and falls under gravity while drifting at its own speed, carrying a
// standing player down with it.
#pragma once

#include "gameplay/Pedal.h"

class WeakPedal : public Pedal {
 public:
  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void tick(float dt) override;
  void onTriggerEnter() override;

  float getBreakDelay() const { return breakDelay_; }
  bool isBreaking() const { return breaking_; }
  float getFallSpeed() const { return fallSpeed_; }

 private:
  float breakDelay_ = 0;
  bool breaking_ = false;
  float fallSpeed_ = 0;
};
