// SpringPedal: a spring that launches the player every time it is landed on.
//
// It has no tiles and no extra scale; a landing plays its frames once and then sends the spring
// event, which launches the player upward.
#pragma once

#include "engine/actions/Action.h"
#include "gameplay/Pedal.h"

class SpringPedal : public Pedal {
 public:
  static constexpr float kFrameDelay = 0.14f;

  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void onTriggerEnter() override;

 private:
  // The landing's frames and launch, built with the spring and rerun on every landing.
  engine::Ptr<engine::Action> makeLaunch() const;
  engine::Ptr<engine::Action> launch_;
};
