// ScaleTo: changes a node's x and y scale to target values over a duration.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
 public:
  static Ptr<ScaleTo> create(float duration, float scale);
  static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo(float duration, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
};

}  // namespace engine
