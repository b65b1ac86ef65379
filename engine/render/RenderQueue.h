// RenderQueue: the draw commands one frame's visit produces, in draw order.
//
// Nodes append textured triangles (sprites and glyphs as quads) in world coordinates, with the
// texture and blend mode they need; a renderer merges consecutive triangles that share texture and
// blend into one draw call. Scissor and stencil commands bracket the triangles they apply to.
// The queue keeps its storage between frames so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

struct Vertex {
  float x, y;          // world position in points
  float u, v;          // texture coordinates (0..1)
  uint8_t r, g, b, a;  // colour × opacity, premultiplied by alpha
};

enum class BlendMode : uint8_t {
  Premultiplied,  // ONE, ONE_MINUS_SRC_ALPHA: every texture holds premultiplied pixels
  Additive,       // ONE, ONE
};

enum class StencilFunc : uint8_t { Never, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Always };
enum class StencilOp : uint8_t { Keep, Zero, Replace, Increment, Decrement, Invert };

struct DrawCommand {
  enum class Kind : uint8_t {
    Triangles,     // indices [firstIndex, firstIndex + indexCount) into the queue's index list
    PushScissor,   // clip what follows to `rect` (world points), intersected with the current clip
    PopScissor,
    StencilState,  // set the stencil test for what follows (stencilEnabled false turns it off)
    ClearStencil,
  };
  Kind kind = Kind::Triangles;
  BlendMode blend = BlendMode::Premultiplied;
  const Texture* texture = nullptr;  // null draws untextured (a colour layer)
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Fragments with alpha ≤ alphaThreshold are discarded (also when writing only the stencil);
  // a negative threshold disables the alpha test.
  float alphaThreshold = -1.0f;
  bool colorWrite = true;
  Rect rect;
  bool stencilEnabled = false;
  StencilFunc stencilFunc = StencilFunc::Always;
  uint8_t stencilRef = 0;
  StencilOp stencilPass = StencilOp::Keep;
};

class RenderQueue {
 public:
  void clear();

  // Appends a quad: corners in the order bottom-left, bottom-right, top-left, top-right.
  void addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]);
  // Appends triangles (a fan or a list, already indexed relative to `vertices`).
  void addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                    uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);

  void pushScissor(const Rect& worldRect);
  void popScissor();
  void setStencil(bool enabled, StencilFunc func, uint8_t ref, StencilOp pass);
  void clearStencil();
  // The alpha test and colour mask for triangles that follow (the drawing hooks' shader switch).
  void setAlphaTest(float threshold);
  void setColorWrite(bool on);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Draw calls a renderer will issue: runs of triangles with one texture, blend and state.
  size_t batchCount() const;

 private:
  DrawCommand& triangleCommand(const Texture* texture, BlendMode blend);

  std::vector<DrawCommand> commands_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  float alphaThreshold_ = -1.0f;
  bool colorWrite_ = true;
};

}  // namespace engine
