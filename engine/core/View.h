// View: the platform's drawing surface as the engine sees it — its frame size in points.
//
// The host sets the frame size when its surface is created; attaching the shared view to the
// director gives the director its window size. Before the first attach the director has no view,
// which is how a host tells a first surface from a re-created one.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class View {
 public:
  static View* getShared();

  void setFrameSize(const Size& size) { frameSize_ = size; }
  const Size& getFrameSize() const { return frameSize_; }

 private:
  Size frameSize_{480, 320};
};

}  // namespace engine
