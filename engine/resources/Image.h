// Image: a decoded picture in memory, RGBA8888, premultiplied by alpha.
//
// Decoding goes through libpng; palette, grey and 16-bit pictures are expanded to 8-bit RGBA. The
// renderer blends with ONE, ONE_MINUS_SRC_ALPHA, so every picture must end up premultiplied. The
// game's pictures are written premultiplied by tools/assets, so that is what a PNG is taken as:
//  - a text chunk "Premultiplied" = "yes" or no such chunk: the pixels are used as they stand;
//  - "Premultiplied" = "no" (what saveToPng writes: screenshots, goldens) marks straight alpha,
//    premultiplied on load;
//  - an unmarked PNG with a colour channel above its alpha cannot be premultiplied data (a
//    straight-alpha picture from elsewhere), so it is premultiplied on load as well.
// A missing, malformed or truncated file gives one log line naming it and an empty image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
 public:
  // The text chunk keyword that says whether a PNG's colours are premultiplied ("yes"/"no").
  static constexpr const char* kPremultipliedKey = "Premultiplied";

  // Reads the named file through Files. False (empty image, one log line) on any failure.
  bool initWithFile(const std::string& name);
  // Decodes PNG bytes; `nameForLog` names the source in the log line on failure.
  bool initWithData(const uint8_t* data, size_t size, const std::string& nameForLog = "<memory>");
  // Reads only a PNG file's header: its size, without decoding a pixel. False (one log line)
  // when the file is missing or its header is not a PNG's of a size the decoder would take.
  static bool readSize(const std::string& path, int& width, int& height);
  // Takes RGBA8888 pixels (rows from the top). Straight pixels are premultiplied here.
  bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  bool isEmpty() const { return data_.empty(); }
  // Premultiplied RGBA8888, rows from the top.
  const std::vector<uint8_t>& getData() const { return data_; }
  std::vector<uint8_t>& mutableData() { return data_; }
  // Where the image came from (the full path for files).
  const std::string& getPath() const { return path_; }

  // Writes a straight-alpha RGBA PNG (un-premultiplying) marked "Premultiplied" = "no", e.g. a
  // screenshot, so it reads back to the same pixels. False + log on error. Fast trades file size
  // for time (a screenshot written at the end of a headless run: bands of rows compressed at
  // once on several threads, see BandedPngWriter.h); Small is zlib's default.
  enum class PngCompression { Small, Fast };
  bool saveToPng(const std::string& path, PngCompression compression = PngCompression::Small) const;

  static void premultiply(uint8_t* rgba, size_t pixelCount);
  static void unpremultiply(uint8_t* rgba, size_t pixelCount);

 private:
  void clear();

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> data_;
  std::string path_;
};

}  // namespace engine
