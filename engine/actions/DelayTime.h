// DelayTime: does nothing for a duration; used to space the parts of a sequence.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static Ptr<DelayTime> create(float duration);
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
