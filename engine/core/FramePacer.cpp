#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FramePacer::advance(double elapsedSeconds) {
  if (!(interval_ > 0)) return 1;
  // Host time is outside input (a clock that jumps, a float from the Java side): no time known
  // (NaN) or a clock going backwards adds nothing; +inf or a jump of hours is a stall.
  if (std::isnan(elapsedSeconds) || elapsedSeconds < 0) elapsedSeconds = 0;
  backlog_ += elapsedSeconds;
  // A little slack so that timer jitter around one interval does not skip a step. Counted in
  // double and compared before any conversion, so no backlog is too big for an int.
  const double due = std::floor((backlog_ + interval_ * 1e-3) / interval_);
  if (!(due <= kMaxCatchUpSteps)) {
    backlog_ = 0;
    return kMaxCatchUpSteps;
  }
  backlog_ = std::max(0.0, backlog_ - due * interval_);
  return static_cast<int>(due);
}

double FramePacer::timeUntilNextStep() const { return std::max(0.0, interval_ - backlog_); }

}  // namespace engine
