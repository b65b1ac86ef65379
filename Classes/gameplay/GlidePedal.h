// GlidePedal: a leaf that, once landed on, leaves its scroll and carries the player sideways,
// rising only while the player stands on it.
//
// "params" is the rise speed in metres per second (its absolute value; not a number: 0). With a
// rise speed of 0 it is a plain platform.
#pragma once

#include "gameplay/Pedal.h"

class GlidePedal : public Pedal {
 public:
  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void tick(float dt) override;
  void onTriggerEnter() override;

  float getRiseSpeed() const { return riseSpeed_; }
  bool isGliding() const { return gliding_; }

 private:
  float riseSpeed_ = 0;
  bool gliding_ = false;
};
