// Texture: a decoded picture as the renderer uploads it.
//
// The pixels stay in memory beside the GPU copy so that a lost GL context (an Android surface
// re-created) can be rebuilt without the files; `version()` changes whenever the pixels do, and
// the renderer re-uploads when its copy is older. Pixels are premultiplied by alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {

enum class PixelFormat : uint8_t {
  RGBA8888,  // 4 bytes a pixel
  RGBA4444,  // 2 bytes a pixel, 4 bits a channel (the low-quality picture setting)
};

class Image;

class Texture : public Ref {
 public:
  // The image's pixels converted to `format`; `path` is kept for reloading.
  static Ptr<Texture> createWithImage(const Image& image, PixelFormat format,
                                      const std::string& path = {});

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  PixelFormat getPixelFormat() const { return format_; }
  const std::string& getPath() const { return path_; }
  const std::vector<uint8_t>& getData() const { return data_; }
  uint32_t version() const { return version_; }
  // Unique in the process for these pixels: a new texture or new pixels get a new id, so a drawn
  // picture can tell a texture's content from another's, even one born at the same address.
  uint64_t contentId() const { return contentId_; }

  // Replaces the pixels (a reload); the renderer uploads them again.
  void setImage(const Image& image, PixelFormat format);

  // Renderer-owned handle of the GPU copy and the version it holds; 0 = not uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;

 private:
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8888;
  std::string path_;
  std::vector<uint8_t> data_;
  uint32_t version_ = 1;
  uint64_t contentId_ = 0;
};

}  // namespace engine
