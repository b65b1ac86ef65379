// Animation: a list of sprite frames shown one after another at a fixed delay.
#pragma once

#include <vector>

#include "engine/base/Ptr.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
 public:
  static Ptr<Animation> create(std::vector<Ptr<SpriteFrame>> frames, float delayPerUnit);

  void addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }
  const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
  size_t getFrameCount() const { return frames_.size(); }
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
  // Frames × delay: the length of one pass.
  float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

 private:
  std::vector<Ptr<SpriteFrame>> frames_;
  float delayPerUnit_ = 0;
};

}  // namespace engine
