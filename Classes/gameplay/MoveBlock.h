// MoveBlock: a hazard that, after a delay, leaves the common scroll and moves by itself,
// climbing or sinking for a while and then drifting level at its scroll speed.
//
// "params" holds three numbers separated by ",": the vertical speed (metres per second), the
// delay and the duration (seconds). Empty params make an ordinary hazard. Params that are not
// three numbers (fewer parts, or a part that is not a number) also make an ordinary hazard,
// with one log line: a half-read motion would send the block off on a guess.
#pragma once

#include "gameplay/Block.h"

class MoveBlock : public Block {
 public:
  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void tick(float dt) override;

  bool isMoving() const { return moving_; }
  float getVerticalSpeed() const { return verticalSpeed_; }
  float getDelay() const { return delay_; }
  float getDuration() const { return duration_; }

 private:
  float verticalSpeed_ = 0;
  float delay_ = 0;
  float duration_ = 0;
  bool moving_ = false;
};
