// Animate: shows the frames of an Animation on a sprite, one after another at the animation's
// fixed delay per frame. Frame k is shown from k × delay to (k + 1) × delay; when the action ends
// the sprite keeps the last frame. On a node that is not a sprite it does nothing (logged once).
#pragma once

#include "engine/actions/Action.h"
#include "engine/resources/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
 public:
  static Ptr<Animate> create(Ptr<Animation> animation);
  explicit Animate(Ptr<Animation> animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  Animation* getAnimation() const { return animation_.get(); }

 private:
  Ptr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  int shownFrame_ = -1;
};

}  // namespace engine
