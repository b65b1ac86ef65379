#include "engine/resources/Image.h"

#include <png.h>
#include <strings.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/BandedPngWriter.h"
#include "engine/resources/Files.h"

namespace engine {

namespace {

// What a picture may cost before it is refused: the largest side a texture takes, and the
// largest ancillary chunk (text, profile) the decoder buffers. A chunk that claims more is
// skipped unread instead of being allocated.
constexpr png_uint_32 kMaxSide = 4096;
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 256;
// The most libpng may take in one allocation (its rows and inflate state stay far below). Its
// own chunk limit only warns and then allocates what the chunk claims anyway.
constexpr png_alloc_size_t kMaxDecoderAllocation = 4 << 20;
// Deflate packs at most about 1032 bytes into one; a picture whose rows need more data than
// that could hold cannot be what the file says, and is refused before its pixels are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

// libpng's error handler must not return: record the message and jump back to the decoder.
struct PngErrorContext {
  char message[160];
};

void onPngError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngErrorContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

png_voidp boundedMalloc(png_structp, png_alloc_size_t size) {
  return size <= kMaxDecoderAllocation ? std::malloc(size) : nullptr;
}

void boundedFree(png_structp, png_voidp memory) { std::free(memory); }

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->size - reader->offset < length) png_error(png, "file is truncated");
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

enum class AlphaMarker { Absent, Premultiplied, Straight };

AlphaMarker readAlphaMarker(png_structp png, png_infop info) {
  png_textp texts = nullptr;
  int count = 0;
  if (png_get_text(png, info, &texts, &count) <= 0) return AlphaMarker::Absent;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(texts[i].key, Image::kPremultipliedKey) != 0 || !texts[i].text) continue;
    const char* v = texts[i].text;
    const bool no =
        strcasecmp(v, "no") == 0 || strcasecmp(v, "false") == 0 || std::strcmp(v, "0") == 0;
    return no ? AlphaMarker::Straight : AlphaMarker::Premultiplied;
  }
  return AlphaMarker::Absent;
}

// Premultiplied data never has a colour channel above its alpha.
bool couldBePremultiplied(const std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint8_t a = rgba[i + 3];
    if (rgba[i] > a || rgba[i + 1] > a || rgba[i + 2] > a) return false;
  }
  return true;
}

struct DecodeResult {
  png_uint_32 width = 0, height = 0;
  AlphaMarker marker = AlphaMarker::Absent;
};

// Decodes into `pixels` (RGBA8888). Kept free of objects with destructors between setjmp and
// any longjmp: the buffers belong to the caller.
bool decodePng(MemoryReader* reader, std::vector<uint8_t>* pixels, std::vector<png_bytep>* rows,
               DecodeResult* result, PngErrorContext* errors) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, errors, onPngError,
                                             onPngWarning, nullptr, boundedMalloc, boundedFree);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxAncillaryChunks);
  png_set_read_fn(png, reader, readFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    png_error(png, "unsupported picture size");
  }
  // Filtered rows as stored (one filter byte each) against what the rest of the file can hold.
  const uint64_t storedBytes = uint64_t(height) * (uint64_t(png_get_rowbytes(png, info)) + 1);
  if (storedBytes / kMaxDeflateRatio > reader->size - reader->offset) {
    png_error(png, "picture size is larger than its data can hold");
  }

  // Everything becomes 8-bit RGBA: palettes and low-bit grey expand, tRNS becomes alpha,
  // 16-bit channels scale down, grey turns to RGB, and opaque formats gain an alpha of 255.
  png_set_expand(png);
  png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");

  pixels->resize(size_t(width) * height * 4);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels->data() + size_t(y) * width * 4;
  png_read_image(png, rows->data());
  png_read_end(png, info);  // text chunks after the pixels count too

  result->width = width;
  result->height = height;
  result->marker = readAlphaMarker(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

void Image::clear() {
  width_ = height_ = 0;
  data_.clear();
}

bool Image::initWithFile(const std::string& name) {
  clear();
  const std::string path = Files::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logWarning("Image", "picture not found: %s", name.c_str());
    return false;
  }
  auto bytes = Files::getInstance()->getDataFromFile(path);
  if (!bytes) return false;  // Files logged it
  const bool ok = initWithData(bytes->data(), bytes->size(), path);
  path_ = path;
  return ok;
}

bool Image::readSize(const std::string& path, int& width, int& height) {
  // Signature, then the IHDR chunk: length 13, type, width, height, bit depth, colour type.
  uint8_t header[8 + 8 + 13] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    logWarning("Image", "picture not found: %s", path.c_str());
    return false;
  }
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  auto word = [&header](size_t at) {
    return png_uint_32(header[at]) << 24 | png_uint_32(header[at + 1]) << 16 |
           png_uint_32(header[at + 2]) << 8 | png_uint_32(header[at + 3]);
  };
  if (got < sizeof header || png_sig_cmp(header, 0, 8) != 0) {
    logWarning("Image", "not a PNG picture: %s", path.c_str());
    return false;
  }
  const png_uint_32 w = word(16), h = word(20);
  const unsigned depth = header[24], colour = header[25];
  // The bit depths each colour type allows (grey, RGB, palette, grey+alpha, RGBA).
  const bool depthFits =
      (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
      (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
      ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
  if (word(8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0 || w == 0 || h == 0 ||
      w > kMaxSide || h > kMaxSide || !depthFits) {
    logWarning("Image", "malformed PNG %s: bad header", path.c_str());
    return false;
  }
  width = int(w);
  height = int(h);
  return true;
}

bool Image::initWithData(const uint8_t* data, size_t size, const std::string& nameForLog) {
  clear();
  path_ = nameForLog;
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    logWarning("Image", "not a PNG picture: %s", nameForLog.c_str());
    return false;
  }
  MemoryReader reader{data, size, 0};
  std::vector<png_bytep> rows;
  DecodeResult result;
  PngErrorContext errors{};
  if (!decodePng(&reader, &data_, &rows, &result, &errors)) {
    logWarning("Image", "malformed PNG %s: %s", nameForLog.c_str(),
               errors.message[0] ? errors.message : "cannot decode");
    clear();
    return false;
  }
  width_ = int(result.width);
  height_ = int(result.height);
  const bool straight = result.marker == AlphaMarker::Straight ||
                        (result.marker == AlphaMarker::Absent && !couldBePremultiplied(data_));
  if (straight) premultiply(data_.data(), data_.size() / 4);
  return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
  clear();
  if (!rgba || width <= 0 || height <= 0) return false;
  width_ = width;
  height_ = height;
  data_.assign(rgba, rgba + size_t(width) * height * 4);
  if (!premultiplied) premultiply(data_.data(), data_.size() / 4);
  return true;
}

void Image::premultiply(uint8_t* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) rgba[c] = uint8_t((rgba[c] * a + 127) / 255);
  }
}

void Image::unpremultiply(uint8_t* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      const unsigned v = a == 0 ? 0 : (rgba[c] * 255 + a / 2) / a;
      rgba[c] = uint8_t(v > 255 ? 255 : v);
    }
  }
}

namespace {

bool writePng(FILE* file, int width, int height, std::vector<png_bytep>* rows,
              PngErrorContext* errors) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Straight alpha, said so, so that loading it again premultiplies.
  png_text marker{};
  marker.compression = PNG_TEXT_COMPRESSION_NONE;
  marker.key = const_cast<char*>(Image::kPremultipliedKey);
  marker.text = const_cast<char*>("no");
  png_set_text(png, info, &marker, 1);
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool Image::saveToPng(const std::string& path, PngCompression compression) const {
  if (isEmpty()) {
    logWarning("Image", "empty image, nothing written: %s", path.c_str());
    return false;
  }
  if (compression == PngCompression::Fast) {
    std::string why;
    if (writeBandedPng(path, data_.data(), width_, height_, why)) return true;
    logWarning("Image", "cannot write %s: %s", path.c_str(), why.c_str());
    return false;
  }
  std::vector<uint8_t> straight = data_;
  unpremultiply(straight.data(), straight.size() / 4);
  std::vector<png_bytep> rows(static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) rows[size_t(y)] = straight.data() + size_t(y) * width_ * 4;

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    logWarning("Image", "cannot open for writing: %s", path.c_str());
    return false;
  }
  PngErrorContext errors{};
  const bool ok =
      writePng(file, width_, height_, &rows, &errors);
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    logWarning("Image", "cannot write %s: %s", path.c_str(),
               errors.message[0] ? errors.message : "write failed");
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
