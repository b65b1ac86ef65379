// Ref: the intrusive reference count every shared engine object derives from.
//
// A new object starts with a count of 0; the first Ptr<T> (or a parent node, or the action
// manager) that takes it raises the count, and the last one to let go deletes it. WeakPtr<T>
// observes a Ref without owning it and reads null once the object is gone. Everything runs on
// the engine's one thread, so the counts are plain integers.
#pragma once

#include <cstdint>

namespace engine {

// Shared between a Ref and its weak observers; outlives the Ref while observers remain.
struct WeakControl {
  bool alive = true;
  int observers = 0;
};

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refCount_; }
  // Deletes the object when the last owner lets go.
  void release();
  int referenceCount() const { return refCount_; }

  // Used by WeakPtr: the control block is created on first use.
  WeakControl* weakControl();

 private:
  int refCount_ = 0;
  WeakControl* weak_ = nullptr;
};

}  // namespace engine
