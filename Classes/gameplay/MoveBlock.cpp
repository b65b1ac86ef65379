/*
 * Plays a hazard whose motion comes from its params text. init turns the text into a vertical
 * speed, a delay and a duration, and leaves the block an ordinary hazard when it cannot. tick then
 * counts the delay down, cuts the block loose from its actions and moves it by hand from then on.
 */
#include "gameplay/MoveBlock.h"

#include <vector>

#include "engine/base/Log.h"
#include "gameplay/MotionRules.h"
#include "shell/ParseUtils.h"

bool MoveBlock::init(const std::string& name, const engine::Vec2& position, float speed,
                     float minRand, float maxRand, float length, const std::string& script,
                     const std::string& params, bool flipX) {
  if (!Block::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  // Cleared first, so the early returns below leave tick with nothing to do beyond Block's own.
  moving_ = false;
  if (params.empty()) return true;

  std::vector<std::string> parts;
  ParseUtils::split(params, ",", parts);
  float numbers[3] = {0, 0, 0};
  bool usable = parts.size() >= 3;
  for (size_t i = 0; usable && i < 3; ++i) usable = parseNumber(parts[i], numbers[i]);
  if (!usable) {
    engine::logWarning("MoveBlock",
                       "\"%s\": params \"%s\" are not three numbers; it stays an ordinary "
                       "hazard",
                       name.c_str(), params.c_str());
    return true;
  }
  if (parts.size() > 3)
    engine::logWarning("MoveBlock",
                       "\"%s\": params \"%s\" have more than three numbers; the rest is "
                       "ignored",
                       name.c_str(), params.c_str());
  moving_ = true;
  verticalSpeed_ = numbers[0];
  delay_ = numbers[1];
  duration_ = numbers[2];
  return true;
}

void MoveBlock::tick(float dt) {
  Block::tick(dt);
  if (!moving_) return;
  if (delay_ >= 0) {
    delay_ -= dt;
    if (delay_ <= 0) stopAllActions();  // the scroll and the idle loop end
  }
  const float step = MotionRules::pointsPerSpeed(dt);
  const float dx = speed_ * step;
  float dy = 0;
  // The duration is tested before it is reduced, so the tick that crosses zero still climbs a full
  // step; afterwards dy stays 0.
  if (delay_ <= 0 && duration_ >= 0) {
    dy = verticalSpeed_ * step;
    duration_ -= dt;
  }
  setPosition(getPosition() + engine::Vec2(dx, dy));
}
