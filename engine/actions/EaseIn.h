// EaseIn: runs an interval action with its fraction raised to a power (rate > 1 starts slowly
// and speeds up). The duration is the inner action's.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class EaseIn : public ActionInterval {
 public:
  static Ptr<EaseIn> create(Ptr<ActionInterval> inner, float rate);
  EaseIn(Ptr<ActionInterval> inner, float rate);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  ActionInterval* getInnerAction() const { return inner_.get(); }
  float getRate() const { return rate_; }

 private:
  Ptr<ActionInterval> inner_;
  float rate_;
};

}  // namespace engine
