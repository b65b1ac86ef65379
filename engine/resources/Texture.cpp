#include "engine/resources/Texture.h"

#include "engine/base/Log.h"
#include "engine/resources/Image.h"

namespace engine {

namespace {

// 8 bits to 4 with rounding: (v·15 + 127) / 255 maps 0→0, 255→15 and halves to the nearest step.
constexpr uint16_t to4(uint8_t v) { return uint16_t((unsigned(v) * 15u + 127u) / 255u); }

// RGBA4444 as GL_UNSIGNED_SHORT_4_4_4_4 reads it: one native-endian 16-bit word per pixel with
// red in the top nibble and alpha in the bottom one.
void packRgba4444(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
  const size_t pixels = rgba.size() / 4;
  out.resize(pixels * 2);
  auto* words = reinterpret_cast<uint16_t*>(out.data());
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &rgba[i * 4];
    words[i] = uint16_t(to4(p[0]) << 12 | to4(p[1]) << 8 | to4(p[2]) << 4 | to4(p[3]));
  }
}

uint64_t nextContentId() {
  static uint64_t last = 0;  // the engine's one thread makes every texture
  return ++last;
}

}  // namespace

Ptr<Texture> Texture::createWithImage(const Image& image, PixelFormat format,
                                      const std::string& path) {
  auto texture = make<Texture>();
  texture->path_ = path.empty() ? image.getPath() : path;
  texture->setImage(image, format);
  texture->version_ = 1;
  return texture;
}

Ptr<Texture> Texture::createFromFile(const std::string& path, int width, int height,
                                     PixelFormat format) {
  auto texture = make<Texture>();
  texture->path_ = path;
  texture->width_ = width;
  texture->height_ = height;
  texture->format_ = format;
  texture->fileBacked_ = true;
  texture->newContent();
  return texture;
}

const std::vector<uint8_t>& Texture::getData() const {
  if (data_.empty() && fileBacked_ && !decodeFailed_) {
    Image image;
    if (image.initWithFile(path_) && image.getWidth() == width_ && image.getHeight() == height_) {
      convert(image, format_);
    } else {
      // Image logged a file it cannot decode; a file whose size changed under us is ours.
      if (!image.isEmpty())
        logWarning("Texture", "%s is now %dx%d, was %dx%d: not drawn", path_.c_str(),
                   image.getWidth(), image.getHeight(), width_, height_);
      decodeFailed_ = true;
    }
  }
  return data_;
}

void Texture::releasePixels() const {
  if (!fileBacked_) return;
  std::vector<uint8_t>().swap(data_);
}

void Texture::reloadFromFile() {
  if (!fileBacked_) return;
  std::vector<uint8_t>().swap(data_);
  decodeFailed_ = false;
  ++version_;
  newContent();
}

void Texture::convert(const Image& image, PixelFormat format) const {
  if (format == PixelFormat::RGBA4444) {
    packRgba4444(image.getData(), data_);
  } else {
    data_ = image.getData();
  }
}

void Texture::newContent() { contentId_ = nextContentId(); }

void Texture::setImage(const Image& image, PixelFormat format) {
  width_ = image.getWidth();
  height_ = image.getHeight();
  format_ = format;
  convert(image, format);
  decodeFailed_ = false;
  ++version_;
  newContent();
}

}  // namespace engine
