// KeepAlive: holds a counted object for the length of a call that may drop its last owner (a
// callback removing its own node from the tree, a button's callback replacing the scene), so the
// object dies once the call has returned rather than under its own feet.
//
// An object nobody owns yet (count 0) is left alone: retaining and releasing it would delete it.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class KeepAlive {
 public:
  explicit KeepAlive(Ref* ref) : ref_(ref && ref->referenceCount() > 0 ? ref : nullptr) {
    if (ref_) ref_->retain();
  }
  ~KeepAlive() {
    if (ref_) ref_->release();
  }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  Ref* ref_;
};

}  // namespace engine
