/*
 * Runs the stored callback on update, whatever the fraction; an empty callback is skipped.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/KeepAlive.h"

namespace engine {

Ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
  return make<CallFunc>(std::move(callback));
}

void CallFunc::update(float) {
  KeepAlive keepAlive(this);
  if (callback_) callback_();
}

}  // namespace engine
