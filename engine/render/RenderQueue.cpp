/*
 * Records a frame as one vertex list, one index list and a list of commands that refer to ranges
 * of the indices. Alpha test and colour mask are held in the queue and copied into each new
 * triangle command, while scissor and stencil changes become commands of their own and so end a
 * run of triangles. Adding triangles first picks or opens a command, then grows the lists and that
 * command's count; the two must stay in step for the ranges to be right.
 */
#include "engine/render/RenderQueue.h"

namespace engine {

void RenderQueue::clear() {
  // clear() keeps capacity, so a steady frame appends into storage it already owns.
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  // Back to no alpha test and colour writes on, so state left set at the end of one frame does not
  // reach the next.
  alphaThreshold_ = -1.0f;
  colorWrite_ = true;
}

// The reference points into commands_, so it is good only until another command is appended. The
// caller adds its own index count.
DrawCommand& RenderQueue::triangleCommand(const Texture* texture, BlendMode blend) {
  // Extend the last command when it draws with the same state: fewer commands to walk later.
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    // Besides equal state, the command's range must end where the index list ends: one with
    // firstIndex 6 and indexCount 6 can grow only while the list holds 12.
    if (last.kind == DrawCommand::Kind::Triangles && last.texture == texture &&
        last.blend == blend && last.alphaThreshold == alphaThreshold_ &&
        last.colorWrite == colorWrite_ &&
        last.firstIndex + last.indexCount == indices_.size()) {
      return last;
    }
  }
  DrawCommand& cmd = commands_.emplace_back();
  cmd.kind = DrawCommand::Kind::Triangles;
  cmd.texture = texture;
  cmd.blend = blend;
  cmd.alphaThreshold = alphaThreshold_;
  cmd.colorWrite = colorWrite_;
  cmd.firstIndex = uint32_t(indices_.size());
  cmd.indexCount = 0;
  return cmd;
}

void RenderQueue::addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]) {
  DrawCommand& cmd = triangleCommand(texture, blend);
  // With 4 vertices already stored, base is 4 and the quad's indices become 4, 5, 6, 6, 5, 7.
  const auto base = uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  // bl, br, tl, tr → two triangles sharing the bl–tr diagonal.
  const uint32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  cmd.indexCount += 6;
}

void RenderQueue::addTriangles(const Texture* texture, BlendMode blend, const Vertex* vertices,
                               uint32_t vertexCount, const uint16_t* indices,
                               uint32_t indexCount) {
  // Leaving before triangleCommand() keeps an empty command out of the list.
  if (vertexCount == 0 || indexCount == 0) return;
  DrawCommand& cmd = triangleCommand(texture, blend);
  const auto base = uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  // Adding the 32-bit base lets a frame hold more vertices than the caller's 16-bit indices could
  // reach.
  for (uint32_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  cmd.indexCount += indexCount;
}

void RenderQueue::pushScissor(const Rect& worldRect) {
  DrawCommand& cmd = commands_.emplace_back();
  cmd.kind = DrawCommand::Kind::PushScissor;
  cmd.rect = worldRect;
}

void RenderQueue::popScissor() {
  commands_.emplace_back().kind = DrawCommand::Kind::PopScissor;
}

void RenderQueue::setStencil(bool enabled, StencilFunc func, uint8_t ref, StencilOp pass) {
  DrawCommand& cmd = commands_.emplace_back();
  cmd.kind = DrawCommand::Kind::StencilState;
  cmd.stencilEnabled = enabled;
  cmd.stencilFunc = func;
  cmd.stencilRef = ref;
  cmd.stencilPass = pass;
}

void RenderQueue::clearStencil() {
  commands_.emplace_back().kind = DrawCommand::Kind::ClearStencil;
}

void RenderQueue::setAlphaTest(float threshold) { alphaThreshold_ = threshold; }

void RenderQueue::setColorWrite(bool on) { colorWrite_ = on; }

size_t RenderQueue::batchCount() const {
  size_t batches = 0;
  const DrawCommand* previous = nullptr;  // the last triangles with no state command after it
  for (const DrawCommand& cmd : commands_) {
    if (cmd.kind != DrawCommand::Kind::Triangles) {
      previous = nullptr;
      continue;
    }
    // An empty command neither counts nor ends the run, so previous stays as it was.
    if (cmd.indexCount == 0) continue;
    const bool joins = previous && previous->texture == cmd.texture &&
                       previous->blend == cmd.blend &&
                       previous->alphaThreshold == cmd.alphaThreshold &&
                       previous->colorWrite == cmd.colorWrite;
    if (!joins) ++batches;
    previous = &cmd;
  }
  return batches;
}

}  // namespace engine
