/*
 * Measures a queue without drawing it: the queue counts its own batches, and triangles are a third
 * of the indices in its triangle commands.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RenderQueue.h"

namespace engine {

void NullRenderer::render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) {
  (void)viewSize, (void)clear;
  stats_.drawCalls = queue.batchCount();
  size_t indices = 0;
  for (const DrawCommand& command : queue.commands()) {
    if (command.kind == DrawCommand::Kind::Triangles) indices += command.indexCount;
  }
  stats_.triangles = indices / 3;
  ++frames_;
}

}  // namespace engine
