// ActionGroup: the common base of actions made of parts (Sequence, Spawn).
//
// Both are driven the same two ways: a frame step hands its seconds to the parts, and a fraction
// (when an ease drives the group) is turned back into seconds since the start, so the parts see
// time rather than a bent fraction. A fraction that goes back restarts the parts; a fraction of 1
// finishes every finite part whatever rounding left over. The subclass decides how the seconds
// are shared out among its parts.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionGroup : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;

 protected:
  // Hands `dt` more seconds to the parts.
  virtual void advance(float dt) = 0;

 private:
  void feed(float dt);

  float fed_ = 0;  // seconds handed to the parts since the start
};

}  // namespace engine
