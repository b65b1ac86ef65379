// Blink: toggles a node's visibility `times` times over a duration (each blink is one hidden
// half followed by one shown half). Stopping it, at the end or early, gives the node back the
// visibility it had when the blink started.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Blink : public ActionInterval {
 public:
  static Ptr<Blink> create(float duration, int times);
  Blink(float duration, int times);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  int times_;
  bool originalVisible_ = true;
};

}  // namespace engine
