#include "engine/render/DrawnPicture.h"

#include <cstring>

#include "engine/resources/Texture.h"

namespace engine {
namespace {

// Field by field: the struct has padding, so its bytes cannot be compared whole.
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.blend == b.blend && a.texture == b.texture &&
         a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
         a.alphaThreshold == b.alphaThreshold && a.colorWrite == b.colorWrite &&
         a.rect == b.rect &&
         a.stencilEnabled == b.stencilEnabled && a.stencilFunc == b.stencilFunc &&
         a.stencilRef == b.stencilRef && a.stencilPass == b.stencilPass;
}

uint64_t contentOf(const DrawCommand& command) {
  return command.texture ? command.texture->contentId() : 0;
}

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool DrawnPicture::sameAs(const RenderQueue& queue, const Size& viewSize,
                          const Color4F& clear) const {
  if (!valid_ || viewSize.width != viewSize_.width || viewSize.height != viewSize_.height ||
      clear.r != clear_.r || clear.g != clear_.g || clear.b != clear_.b || clear.a != clear_.a)
    return false;
  const std::vector<DrawCommand>& commands = queue.commands();
  if (commands.size() != commands_.size()) return false;
  // The commands point at live textures only on the new queue's side; the old pointers are
  // compared as numbers and paired with the content id they had, so a texture that died and
  // another one born at its address still differ.
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!sameCommand(commands[i], commands_[i]) || contentOf(commands[i]) != textureContents_[i])
      return false;
  }
  static_assert(sizeof(Vertex) == 20, "vertices are compared as bytes: no padding");
  return sameBytes(queue.vertices(), vertices_) && sameBytes(queue.indices(), indices_);
}

void DrawnPicture::remember(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) {
  valid_ = true;
  viewSize_ = viewSize;
  clear_ = clear;
  commands_ = queue.commands();
  textureContents_.resize(commands_.size());
  for (size_t i = 0; i < commands_.size(); ++i) textureContents_[i] = contentOf(commands_[i]);
  vertices_ = queue.vertices();
  indices_ = queue.indices();
}

}  // namespace engine
