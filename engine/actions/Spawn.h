// Spawn: runs finite actions at the same time on one node.
//
// Its duration is that of its longest part; each part is stopped as soon as it finishes, and the
// spawn is done when all of them are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Spawn : public ActionGroup {
 public:
  // Null entries are left out with a log line.
  static Ptr<Spawn> create(std::initializer_list<Ptr<FiniteTimeAction>> actions);
  explicit Spawn(std::initializer_list<Ptr<FiniteTimeAction>> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return running_ == 0; }

 protected:
  // Hands `dt` seconds to every part still running.
  void advance(float dt) override;

 private:
  std::vector<Ptr<FiniteTimeAction>> actions_;
  std::vector<uint8_t> partRunning_;  // 1 while the part at the same index runs
  size_t running_ = 0;
};

}  // namespace engine
