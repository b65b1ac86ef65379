// NullRenderer: a renderer with no GPU behind it, for logic tests and the headless harness when
// no pixels are needed. It counts what a GL renderer would draw for the same queue: one draw call
// per run of triangles sharing texture, blend and state, and the triangles themselves.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) override;
  RenderStats lastFrameStats() const override { return stats_; }

  // Frames rendered since creation; lets tests see that the director reached the draw step.
  unsigned framesRendered() const { return frames_; }

 private:
  RenderStats stats_;
  unsigned frames_ = 0;
};

}  // namespace engine
