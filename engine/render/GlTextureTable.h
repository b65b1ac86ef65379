// GlTextureTable: the GL copies of the engine's textures, for one GL context.
//
// A texture is uploaded the first time it is drawn and again whenever its pixels change
// (Texture::version() moves past the uploaded version). Textures are owned by the texture cache
// and sprites, not by the renderer, so the table watches each one through a weak pointer and
// deletes the GL copy of those that have died. After a context loss every entry is forgotten
// without GL calls and the surviving textures upload again when next drawn.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/base/Ptr.h"
#include "engine/resources/Texture.h"

namespace engine {

class GlTextureTable {
 public:
  ~GlTextureTable() { forgetAll(); }

  // Creates the 1×1 white texture untextured draws use and the transparent one broken
  // textures fall back to. Needs a current context.
  void createBuiltins();
  // The GL texture to bind for `texture` (null = white), uploading it first when needed.
  uint32_t resolve(const Texture* texture);
  // Deletes GL copies of textures that no longer exist.
  void sweepDead();
  // Deletes everything (the context is current and outlives the renderer).
  void releaseAll();
  // Drops every handle without GL calls (the context is gone).
  void forgetAll();

  size_t uploadedCount() const { return entries_.size(); }
  // Uploads since creation, for tests of the lazy upload.
  uint64_t uploadCount() const { return uploads_; }
  bool hasBuiltins() const { return white_ != 0; }

 private:
  struct Entry {
    WeakPtr<Texture> owner;
    uint32_t handle = 0;
    uint32_t version = 0;
    bool broken = false;  // logged once; draws as transparent
  };

  bool upload(const Texture& texture, Entry& entry);

  std::unordered_map<const Texture*, Entry> entries_;
  uint32_t white_ = 0;
  uint32_t transparent_ = 0;
  int maxSize_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace engine
