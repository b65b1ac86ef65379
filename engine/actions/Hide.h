// Hide: makes its node invisible, at once.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Hide : public ActionInstant {
 public:
  static Ptr<Hide> create() { return make<Hide>(); }
  void update(float t) override;
};

}  // namespace engine
