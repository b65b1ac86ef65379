// Event: the base of small counted records handed to a handler or posted as a notification's
// object.
//
// Events are usually built on the stack and passed by value. Copying one copies what the
// subclass carries, never the reference count or the weak observers: a copy is a new object
// that nobody owns yet. A stack event must not be handed to a Ptr (its last release would
// delete it); a posted one can be made with make<>() instead.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Event : public Ref {
 public:
  Event() = default;
  Event(const Event&) : Ref() {}
  Event& operator=(const Event&) { return *this; }
  ~Event() override = default;
};

}  // namespace engine
