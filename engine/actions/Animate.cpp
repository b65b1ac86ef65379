/*
 * Maps the elapsed fraction to a frame index and touches the sprite only when that index changes;
 * startWithTarget() finds the sprite, and stop() drops it.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Keeps frame k from flickering back to k − 1 when elapsed / duration rounds just below k / n.
constexpr float kFrameEpsilon = 1e-4f;
}  // namespace

Ptr<Animate> Animate::create(Ptr<Animation> animation) {
  if (!animation) logWarning("Animate", "null animation; nothing will be shown");
  return make<Animate>(animation);
}

// A null animation gives duration 0, so the action is done after its first step.
Animate::Animate(Ptr<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (target && !sprite_) logWarning("Animate", "target is not a sprite; no frames shown");
  // No frame has index -1, so the first update after a restart sets its frame.
  shownFrame_ = -1;
}

void Animate::stop() {
  sprite_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!sprite_ || !animation_ || animation_->getFrameCount() == 0) return;
  const int count = static_cast<int>(animation_->getFrameCount());
  // With 4 frames, t 0.5 gives 2; t 1 gives 4, clamped to 3, the last frame.
  const int index = std::clamp(
      static_cast<int>(std::floor(t * static_cast<float>(count) + kFrameEpsilon)), 0, count - 1);
  if (index == shownFrame_) return;
  shownFrame_ = index;
  sprite_->setSpriteFrame(animation_->getFrames()[static_cast<size_t>(index)]);
}

}  // namespace engine
