/*
 * The last release deletes the object, but its weak control block stays until observers are gone.
 */
#include "engine/base/Ref.h"

namespace engine {

Ref::~Ref() {
  if (weak_) {
    weak_->alive = false;
    if (weak_->observers == 0) delete weak_;
  }
}

void Ref::release() {
  if (--refCount_ <= 0) delete this;
}

WeakControl* Ref::weakControl() {
  if (!weak_) weak_ = new WeakControl();
  return weak_;
}

}  // namespace engine
