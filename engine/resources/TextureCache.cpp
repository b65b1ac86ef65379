#include "engine/resources/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Services.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance() { return &Services::current().textures; }

// Files are keyed by full path so "a.png" and its full path share one texture; keys of generated
// images (and names that resolve to nothing) stand as given.
std::string TextureCache::keyFor(const std::string& name) const {
  std::string path = Files::getInstance()->fullPathForFilename(name);
  return path.empty() ? name : path;
}

Texture* TextureCache::addImage(const std::string& name) {
  const std::string path = Files::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    // A generated texture may have been registered under this very name.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (failed_.insert(name).second)
      logWarning("TextureCache", "picture not found: %s", name.c_str());
    return nullptr;
  }
  if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
  if (failed_.count(path)) return nullptr;
  Ptr<Texture> texture;
  if (decodesPixels_) {
    // Decoded now, so a picture that cannot be decoded is refused here, with its log line.
    Image image;
    if (image.initWithFile(path)) {
      texture = Texture::createWithImage(image, defaultFormat_, path);
      texture->setFileBacked(true);
    }
  } else if (int width = 0, height = 0; Image::readSize(path, width, height)) {
    texture = Texture::createFromFile(path, width, height, defaultFormat_);
  }
  if (!texture) {  // Image logged the reason
    failed_.insert(path);
    return nullptr;
  }
  Texture* raw = texture.get();
  textures_.emplace(path, std::move(texture));
  return raw;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
  if (image.isEmpty()) {
    logWarning("TextureCache", "empty image for key %s", key.c_str());
    return nullptr;
  }
  // Generated pixels have no file to reload from, so the texture keeps no path.
  Ptr<Texture> texture = Texture::createWithImage(image, defaultFormat_, std::string());
  Texture* raw = texture.get();
  textures_[key] = std::move(texture);
  return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
  if (auto it = textures_.find(keyFor(name)); it != textures_.end()) return it->second.get();
  return nullptr;
}

void TextureCache::removeTexture(Texture* texture) {
  if (!texture) return;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  failed_.clear();  // the files may be there now
}

void TextureCache::reloadAllTextures() {
  // Same objects, new versions: sprites keep their texture, and each file is read and uploaded
  // again when the texture is next drawn.
  for (auto& [key, texture] : textures_) texture->reloadFromFile();
}

size_t TextureCache::residentBytes() const {
  size_t bytes = 0;
  for (const auto& [key, texture] : textures_) bytes += texture->residentBytes();
  return bytes;
}

size_t TextureCache::pixelBytes() const {
  size_t bytes = 0;
  for (const auto& [key, texture] : textures_) {
    const size_t perPixel = texture->getPixelFormat() == PixelFormat::RGBA4444 ? 2 : 4;
    bytes += size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * perPixel;
  }
  return bytes;
}

}  // namespace engine
