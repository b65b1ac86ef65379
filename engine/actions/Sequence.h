// Sequence: runs finite actions one after another.
//
// Its duration is the sum of its parts. Time is handed on across part boundaries: when a part
// finishes in the middle of a frame, the rest of that frame's time goes to the next part, so
// 0.5 s + 0.5 s ends exactly at 1.0 s however the frames fall, and instant parts that come
// due in the same frame run in their order. Each part starts (captures its start state) only
// when its turn comes and is stopped when it finishes.
//
// When a part's callback stops the sequence (or its node), the remaining parts do not run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Sequence : public ActionGroup {
 public:
  // Null entries are left out with a log line.
  static Ptr<Sequence> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
  explicit Sequence(std::initializer_list<Ptr<FiniteTimeAction>> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return current_ >= actions_.size(); }

  size_t getActionCount() const { return actions_.size(); }

 protected:
  // Hands `dt` seconds to the current part, moving on to the next whenever one finishes.
  void advance(float dt) override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace engine
