/*
 * Hands the action's current target to the stored callback on update; an empty callback is
 * skipped.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/base/KeepAlive.h"

namespace engine {

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
  return make<CallFuncN>(std::move(callback));
}

void CallFuncN::update(float) {
  KeepAlive keepAlive(this);
  if (callback_) callback_(target_);
}

}  // namespace engine
