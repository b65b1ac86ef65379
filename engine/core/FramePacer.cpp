#include "engine/core/FramePacer.h"

#include <algorithm>

namespace engine {

int FramePacer::advance(double elapsedSeconds) {
  if (!(interval_ > 0)) return 1;
  backlog_ += std::max(0.0, elapsedSeconds);
  // A little slack so that timer jitter around one interval does not skip a step.
  const int due = static_cast<int>((backlog_ + interval_ * 1e-3) / interval_);
  if (due > kMaxCatchUpSteps) {
    backlog_ = 0;
    return kMaxCatchUpSteps;
  }
  backlog_ = std::max(0.0, backlog_ - due * interval_);
  return due;
}

double FramePacer::timeUntilNextStep() const { return std::max(0.0, interval_ - backlog_); }

}  // namespace engine
