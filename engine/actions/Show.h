// Show: makes its node visible, at once.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Ptr<Show> create() { return make<Show>(); }
  void update(float t) override;
};

}  // namespace engine
