// Texture: a picture as the renderer uploads it.
//
// A texture read from a file keeps no CPU copy of its pixels once the GPU has them: the file is
// the copy. Its pixels are decoded when first needed (an upload, or getData()) and dropped again
// after the upload; a lost GL context (an Android surface re-created) re-reads the file when the
// texture is next drawn. A run that draws no pixels (the null renderer) never decodes them, since
// the size comes from the file's header. Generated pictures (text, placeholders) have no file and
// keep their pixels. `version()` changes whenever the pixels do, and the renderer re-uploads when
// its copy is older. Pixels are premultiplied by alpha.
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
  // The image's pixels converted to `format`; `path` names it (in logs).
  static Ptr<Texture> createWithImage(const Image& image, PixelFormat format,
                                      const std::string& path = {});
  // A picture file of the given size whose pixels are decoded when first needed.
  static Ptr<Texture> createFromFile(const std::string& path, int width, int height,
                                     PixelFormat format);

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  PixelFormat getPixelFormat() const { return format_; }
  const std::string& getPath() const { return path_; }
  // The pixels in the texture's format, decoded from the file first when they are not held;
  // empty when the file cannot be decoded (logged once).
  const std::vector<uint8_t>& getData() const;
  uint32_t version() const { return version_; }
  // Unique in the process for these pixels: a new texture or new pixels get a new id, so a drawn
  // picture can tell a texture's content from another's, even one born at the same address.
  uint64_t contentId() const { return contentId_; }

  // Whether the pixels can be read again from the file (so the CPU copy may be dropped).
  bool isFileBacked() const { return fileBacked_; }
  void setFileBacked(bool fileBacked) { fileBacked_ = fileBacked; }
  // Drops the CPU copy of a file-backed texture (the renderer has uploaded it).
  void releasePixels() const;
  // The file may hold new pixels: they are read again when next needed, and uploaded again.
  void reloadFromFile();
  // Bytes of pixels held in memory now.
  size_t residentBytes() const { return data_.size(); }

  // Replaces the pixels (a reload); the renderer uploads them again.
  void setImage(const Image& image, PixelFormat format);

  // Renderer-owned handle of the GPU copy and the version it holds; 0 = not uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;

 private:
  void convert(const Image& image, PixelFormat format) const;
  void newContent();

  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8888;
  std::string path_;
  // Decoded on demand for a file-backed texture, hence mutable: reading the pixels of a const
  // texture may fill them in, and uploading it may let them go.
  mutable std::vector<uint8_t> data_;
  mutable bool decodeFailed_ = false;
  bool fileBacked_ = false;
  uint32_t version_ = 1;
  uint64_t contentId_ = 0;
};

}  // namespace engine
