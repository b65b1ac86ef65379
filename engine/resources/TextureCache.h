// TextureCache: the picture cache. One Texture per file, keyed by its full path.
//
// The default pixel format applies to pictures loaded after it is set. reloadAllTextures()
// re-reads every file-backed texture in place (same Texture objects, new version, the file read
// again when next drawn), which is what recovering from a lost GL context needs; textures made
// from generated images keep their pixels. With setDecodesPixels(false) (a run whose renderer
// draws no pixels, or a headless run that draws few of the pictures its launch loads) a picture
// is loaded by reading its size from the file's header only; its pixels are decoded only if
// something asks for them (the GL renderer does, when it first draws the picture).
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ptr.h"
#include "engine/resources/Texture.h"

namespace engine {

class Image;

class TextureCache {
 public:
  // Made and replaced by the engine's services object only.
  friend class Services;

  static TextureCache* getInstance();

  // Loads (or finds) the picture; null and one log line when it is missing or malformed.
  Texture* addImage(const std::string& name);
  // Registers a generated image under `key` (replacing what was there).
  Texture* addImage(const Image& image, const std::string& key);
  // The cached texture for a file name (or a key given to addImage), or null. Never loads.
  Texture* getTextureForKey(const std::string& name) const;

  void removeTexture(Texture* texture);
  void removeTextureForKey(const std::string& name);
  void removeAllTextures();
  void reloadAllTextures();

  void setDecodesPixels(bool decodes) { decodesPixels_ = decodes; }
  bool decodesPixels() const { return decodesPixels_; }
  // Bytes of pixels the cached textures hold in memory now, and the bytes all of them take in
  // their pixel format (what a CPU copy of every one would hold).
  size_t residentBytes() const;
  size_t pixelBytes() const;

  void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
  PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }

  size_t getTextureCount() const { return textures_.size(); }

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& name) const;

  std::unordered_map<std::string, Ptr<Texture>> textures_;
  // Pictures that failed to load: asked again, they fail quietly (one log line per picture).
  std::unordered_set<std::string> failed_;
  PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
  bool decodesPixels_ = true;
};

}  // namespace engine
