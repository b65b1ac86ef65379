#include "engine/render/GlTextureTable.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Linear filtering and clamping: sprites are drawn at fractional scales, and a sheet's
// neighbouring frames must not bleed in at the edges of a quad.
uint32_t newTexture() {
  GLuint handle = 0;
  glGenTextures(1, &handle);
  glBindTexture(GL_TEXTURE_2D, handle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return handle;
}

uint32_t onePixelTexture(const uint8_t (&rgba)[4]) {
  uint32_t handle = newTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return handle;
}

}  // namespace

void GlTextureTable::createBuiltins() {
  static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
  static constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};
  white_ = onePixelTexture(kWhite);
  transparent_ = onePixelTexture(kTransparent);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  maxSize_ = maxSize;
}

uint32_t GlTextureTable::resolve(const Texture* texture) {
  if (!texture) return white_;
  Entry& entry = entries_[texture];
  if (entry.handle && !entry.owner.get()) {
    // The texture that had this address died and a new one took its place.
    glDeleteTextures(1, &entry.handle);
    entry = Entry{};
  }
  if (!entry.handle) {
    entry.owner = const_cast<Texture*>(texture);
    entry.handle = newTexture();
  }
  // A texture whose pixels were replaced, or whose handle was reset by its owner, uploads again.
  const bool stale = entry.version != texture->version() ||
                     texture->gpuVersion != texture->version() || texture->gpuHandle != entry.handle;
  if (stale) {
    entry.broken = !upload(*texture, entry);
    entry.version = texture->version();
    texture->gpuHandle = entry.handle;
    texture->gpuVersion = entry.version;
  }
  return entry.broken ? transparent_ : entry.handle;
}

bool GlTextureTable::upload(const Texture& texture, Entry& entry) {
  const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
  const bool is4444 = texture.getPixelFormat() == PixelFormat::RGBA4444;
  const size_t expected = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) *
                          (is4444 ? 2u : 4u);
  if (width <= 0 || height <= 0 || texture.getData().size() < expected) {
    if (!entry.broken)
      engine::logWarning("GlTextureTable", "texture '%s' (%dx%d) has %zu bytes, wants %zu",
                         texture.getPath().c_str(), width, height, texture.getData().size(),
                         expected);
    return false;
  }
  if (width > maxSize_ || height > maxSize_) {
    if (!entry.broken)
      engine::logWarning("GlTextureTable", "texture '%s' (%dx%d) exceeds the GPU limit %d",
                         texture.getPath().c_str(), width, height, maxSize_);
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, entry.handle);
  // Rows are packed tightly: a 4444 texture of odd width has rows of 2·w bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, is4444 ? 2 : 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
               is4444 ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_BYTE, texture.getData().data());
  ++uploads_;
  // The GPU has the pixels now; a texture read from a file reads it again if it must re-upload.
  texture.releasePixels();
  return true;
}

void GlTextureTable::sweepDead() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.owner.get()) {
      if (it->second.handle) glDeleteTextures(1, &it->second.handle);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextureTable::releaseAll() {
  for (auto& [texture, entry] : entries_) {
    if (entry.handle) glDeleteTextures(1, &entry.handle);
  }
  if (white_) glDeleteTextures(1, &white_);
  if (transparent_) glDeleteTextures(1, &transparent_);
  forgetAll();
}

void GlTextureTable::forgetAll() {
  for (auto& [texture, entry] : entries_) {
    if (Texture* alive = entry.owner.get(); alive && alive->gpuHandle == entry.handle) {
      alive->gpuHandle = 0;
      alive->gpuVersion = 0;
    }
  }
  entries_.clear();
  white_ = transparent_ = 0;
}

}  // namespace engine
