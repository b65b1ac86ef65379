// CallFunc: calls a function once, at once (typically the last part of a sequence).
//
// The callback may stop actions or remove nodes, its own target included; the action keeps
// itself alive while the callback runs.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static Ptr<CallFunc> create(std::function<void()> callback);
  explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}
  void update(float t) override;

 private:
  std::function<void()> callback_;
};

}  // namespace engine
