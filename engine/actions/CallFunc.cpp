#include "engine/actions/CallFunc.h"

namespace engine {

Ptr<CallFunc> CallFunc::create(std::function<void()> callback) {
  return make<CallFunc>(std::move(callback));
}

void CallFunc::update(float) {
  Ptr<CallFunc> keepAlive(this);
  if (callback_) callback_();
}

}  // namespace engine
