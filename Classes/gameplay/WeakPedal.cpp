/*
 * Adds a break countdown and a fall to Pedal: landing starts the countdown, and tick runs it down
 * and then moves the platform itself.
 */
#include "gameplay/WeakPedal.h"

#include "gameplay/MotionRules.h"

bool WeakPedal::init(const std::string& name, const engine::Vec2& position, float speed,
                     float minRand, float maxRand, float length, const std::string& script,
                     const std::string& params, bool flipX) {
  if (!Pedal::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  breakDelay_ = paramsNumber();
  breaking_ = false;
  fallSpeed_ = 0;
  return true;
}

void WeakPedal::onTriggerEnter() {
  Pedal::onTriggerEnter();
  breaking_ = true;
}

void WeakPedal::tick(float dt) {
  Pedal::tick(dt);
  if (breaking_) {
    breakDelay_ -= dt;
    if (breakDelay_ <= 0) stopAllActions();  // the scroll ends; from now on it moves itself
  }
  // With a delay of 0.5 and ticks of 0.25, the second tick after landing reaches 0, stops the
  // actions and already takes the first falling step.
  if (breakDelay_ <= 0) {
    breaking_ = false;
    fallSpeed_ -= MotionRules::kGravity * dt;
    const float step = MotionRules::pointsPerSpeed(dt);
    setPosition(getPosition() + engine::Vec2(speed_ * step, fallSpeed_ * step));
  }
}
