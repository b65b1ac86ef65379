// Block: a level object the player touches without standing on it: hazards, suns, hearts,
// torches, level ends and scenery.
//
// A block checks the player every 0.024 s and turns each touch into one GameEvent for the
// player. It never counts the player as inside, so a block that stays (hazards, level ends,
// scenery) is touched again at every check while the boxes overlap; the pick-ups remove
// themselves on their first touch.
#pragma once

#include "engine/actions/Action.h"
#include "engine/resources/Animation.h"
#include "gameplay/GameObject.h"

class Block : public GameObject {
 public:
  static constexpr float kFrameDelay = 0.14f;
  static constexpr int kIdleActionTag = 99;

  bool init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
            float maxRand, float length, const std::string& script, const std::string& params,
            bool flipX) override;
  void tick(float dt) override;
  void onTriggerEnter() override;
  void onTriggerExit() override {}

  // The event kind a touch of a block of this type sends.
  static int eventKindForType(int type);

 protected:
  // An animation of the frames named by the entry's index list `key`, 0.14 s per frame.
  engine::Ptr<engine::Animation> animationFor(const char* key) const;

 private:
  // A hazard's hit animation, built with the block and rerun on every touch.
  engine::Ptr<engine::Action> hitAction_;
};
