// CallFuncN: calls a function with the action's node, once, at once.
//
// The callback may stop actions or remove nodes, its own target included; the action keeps
// itself alive while the callback runs.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFuncN : public ActionInstant {
 public:
  static Ptr<CallFuncN> create(std::function<void(Node*)> callback);
  explicit CallFuncN(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}
  void update(float t) override;

 private:
  std::function<void(Node*)> callback_;
};

}  // namespace engine
