// RepeatForever: runs an interval action again and again until stopped.
//
// When the inner action finishes mid-frame it is restarted and handed the rest of that frame's
// time, so a loop keeps its rhythm however the frames fall. It is never done by itself.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public ActionInterval {
 public:
  static Ptr<RepeatForever> create(Ptr<ActionInterval> inner);
  explicit RepeatForever(Ptr<ActionInterval> inner);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;

  ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  Ptr<ActionInterval> inner_;
};

}  // namespace engine
