// MoveTo: moves a node to an absolute position over a duration.
//
// Each update sets start + (end − start) × fraction. A duration of infinity (a distance over a
// speed of 0) never advances, so the node stays where it started.
#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
 public:
  static Ptr<MoveTo> create(float duration, const Vec2& end);
  MoveTo(float duration, const Vec2& end);

  void startWithTarget(Node* target) override;

  const Vec2& getEnd() const { return end_; }

 private:
  Vec2 end_;
};

}  // namespace engine
