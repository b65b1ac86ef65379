// Ptr<T> owns a Ref-counted object; WeakPtr<T> observes one and turns null when it dies.
//
// A Ptr converts to a raw T* only while it is a named owner. From a temporary the conversion does
// not compile: `Sprite* s = Sprite::create();` would leave s pointing at a deleted sprite once the
// temporary owner is gone. Functions that take ownership (addChild, runAction, ...) accept a Ptr,
// so `addChild(Sprite::create(...))` hands the new object straight to its owner.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  Ptr(const Ptr& o) : Ptr(o.p_) {}
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(Ptr<U>&& o) noexcept : p_(static_cast<T*>(o.release())) {}
  ~Ptr() { reset(); }

  Ptr& operator=(Ptr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->release();
  }

  // Gives up ownership without releasing: the caller now holds the count this Ptr held.
  [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }

  T* get() const& { return p_; }
  T* get() const&& = delete;
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const& { return p_; }
  operator T*() const&& = delete;

 private:
  T* p_ = nullptr;
};

// Creates a T and hands back its first owner.
template <typename T, typename... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}
  WeakPtr(T* p) { assign(p); }
  WeakPtr(const Ptr<T>& p) { assign(p.get()); }
  WeakPtr(const WeakPtr& o) { assign(o.get()); }
  WeakPtr& operator=(const WeakPtr& o) {
    if (this != &o) {
      T* p = o.get();
      drop();
      assign(p);
    }
    return *this;
  }
  WeakPtr& operator=(T* p) {
    drop();
    assign(p);
    return *this;
  }
  ~WeakPtr() { drop(); }

  // The object, or null once it has been destroyed.
  T* get() const { return (ctl_ && ctl_->alive) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Ptr<T> lock() const { return Ptr<T>(get()); }

 private:
  void assign(T* p) {
    p_ = p;
    if (p_) {
      ctl_ = static_cast<Ref*>(p_)->weakControl();
      ++ctl_->observers;
    }
  }
  void drop() {
    if (ctl_ && --ctl_->observers == 0 && !ctl_->alive) delete ctl_;
    ctl_ = nullptr;
    p_ = nullptr;
  }

  T* p_ = nullptr;
  WeakControl* ctl_ = nullptr;
};

}  // namespace engine
