// DrawnPicture: what the last drawn frame showed, so that a frame whose picture would not change
// need not be drawn again.
//
// It keeps a copy of the last drawn RenderQueue (commands, vertices, indices), the content id of
// every texture it drew, the view size and the clear colour. A new frame's queue is the same
// picture only when all of these match: a moved, recoloured, hidden, added or removed node changes
// the vertices or commands, a new sprite frame or label text changes the texture or its content.
// Comparing the queue itself, rather than flagging each setter, cannot miss a kind of change.
// forget() makes the next frame count as changed (a lost surface, a new renderer, a resize).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class DrawnPicture {
 public:
  bool sameAs(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) const;
  void remember(const RenderQueue& queue, const Size& viewSize, const Color4F& clear);
  void forget() { valid_ = false; }

 private:
  bool valid_ = false;
  Size viewSize_;
  Color4F clear_{0, 0, 0, 0};
  std::vector<DrawCommand> commands_;
  std::vector<uint64_t> textureContents_;  // per command: the drawn texture's content id
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
