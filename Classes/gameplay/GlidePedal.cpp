/*
 * Extends the plain platform with a glide: the first landing with a non-zero rise speed stops the
 * scroll action, and from then on tick moves the object itself.
 */
#include "gameplay/GlidePedal.h"

#include <cmath>

#include "gameplay/MotionRules.h"

bool GlidePedal::init(const std::string& name, const engine::Vec2& position, float speed,
                      float minRand, float maxRand, float length, const std::string& script,
                      const std::string& params, bool flipX) {
  if (!Pedal::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  riseSpeed_ = std::fabs(paramsNumber());
  return true;
}

void GlidePedal::onTriggerEnter() {
  Pedal::onTriggerEnter();
  if (riseSpeed_ != 0) {
    stopAllActions();  // leaves the scroll for good
    gliding_ = true;
  }
}

void GlidePedal::tick(float dt) {
  Pedal::tick(dt);
  if (!gliding_) return;
  const float step = MotionRules::pointsPerSpeed(dt);
  // Sideways motion goes on after the player leaves; the rise alone drops to 0 while inside_ is
  // false.
  const float rise = inside_ ? riseSpeed_ * step : 0.0f;
  setPosition(getPosition() + engine::Vec2(speed_ * step, rise));
}
