/*
 * Builds an animation that takes over the frame list by move and keeps the delay unchanged.
 */
#include "engine/resources/Animation.h"

namespace engine {

Ptr<Animation> Animation::create(std::vector<Ptr<SpriteFrame>> frames, float delayPerUnit) {
  auto animation = make<Animation>();
  animation->frames_ = std::move(frames);
  animation->delayPerUnit_ = delayPerUnit;
  return animation;
}

}  // namespace engine
