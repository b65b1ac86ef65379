// MoveBy: moves a node by an offset over a duration.
//
// Every update sets the absolute position start + delta × fraction, where the start is the
// position the node had when the action started. Anything else that moved the node in between is
// overwritten, which the game relies on (a tick adjusts a position that the move then resets).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static Ptr<MoveBy> create(float duration, const Vec2& delta);
  MoveBy(float duration, const Vec2& delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;

  const Vec2& getDelta() const { return delta_; }

 protected:
  Vec2 start_;
  Vec2 delta_;
};

}  // namespace engine
