#include "engine/resources/BandedPngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/resources/Image.h"

namespace engine {
namespace {

// Bands of at least this many rows: a thread is worth starting for about 250 KB of pixels.
constexpr int kMinBandRows = 64;
constexpr int kMaxBands = 8;

struct Band {
  int firstRow = 0, rows = 0;
  bool last = false;
  std::vector<uint8_t> deflated;
  uLong adler = 0;  // of the filtered rows
  uLong crc = 0;    // of `deflated`
  bool ok = false;
};

// Straight-alpha rows, each with the Sub filter (a byte minus the same byte of the pixel to its
// left), deflated as part of one stream.
void encodeBand(const uint8_t* rgba, int width, Band& band) {
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> straight(rowBytes);
  std::vector<uint8_t> filtered((rowBytes + 1) * size_t(band.rows));
  for (int r = 0; r < band.rows; ++r) {
    std::memcpy(straight.data(), rgba + size_t(band.firstRow + r) * rowBytes, rowBytes);
    Image::unpremultiply(straight.data(), size_t(width));
    uint8_t* out = filtered.data() + size_t(r) * (rowBytes + 1);
    out[0] = 1;  // Sub
    for (size_t i = 0; i < rowBytes; ++i)
      out[1 + i] = uint8_t(straight[i] - (i >= 4 ? straight[i - 4] : 0));
  }
  band.adler = adler32_z(adler32(0L, Z_NULL, 0), filtered.data(), filtered.size());

  z_stream z{};
  // Raw deflate: the one zlib header and checksum of the stream are written around the bands.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.deflated.resize(deflateBound(&z, uLong(filtered.size())) + 64);
  z.next_in = filtered.data();
  z.avail_in = uInt(filtered.size());
  const int flush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
  size_t written = 0;
  int status = Z_OK;
  for (;;) {
    z.next_out = band.deflated.data() + written;
    z.avail_out = uInt(band.deflated.size() - written);
    status = deflate(&z, flush);
    written = band.deflated.size() - z.avail_out;
    if (status == Z_STREAM_END || (status == Z_OK && z.avail_out > 0 && flush == Z_SYNC_FLUSH))
      break;
    if (status != Z_OK && status != Z_BUF_ERROR) break;
    band.deflated.resize(band.deflated.size() * 2);
  }
  deflateEnd(&z);
  band.ok = flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK;
  band.deflated.resize(written);
  band.crc = crc32_z(crc32(0L, Z_NULL, 0), band.deflated.data(), band.deflated.size());
}

void putBigEndian(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

// A chunk whose data is given whole.
bool writeChunk(FILE* file, const char type[4], const uint8_t* data, size_t size) {
  uint8_t header[8];
  putBigEndian(header, uint32_t(size));
  std::memcpy(header + 4, type, 4);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // a null buffer would restart the CRC
  uint8_t trailer[4];
  putBigEndian(trailer, uint32_t(crc));
  return std::fwrite(header, 1, 8, file) == 8 &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(trailer, 1, 4, file) == 4;
}

// The one IDAT chunk: zlib header, the bands, the stream's Adler-32; its CRC is combined from the
// bands' so no byte is read twice.
bool writeImageData(FILE* file, const std::vector<Band>& bands, size_t rowBytes) {
  const uint8_t zlibHeader[2] = {0x78, 0x01};  // deflate, 32 KB window, fastest level
  uLong adler = adler32(0L, Z_NULL, 0);
  size_t size = sizeof zlibHeader + 4;
  for (const Band& band : bands) {
    adler = adler32_combine(adler, band.adler, z_off_t((rowBytes + 1) * size_t(band.rows)));
    size += band.deflated.size();
  }
  uint8_t adlerBytes[4];
  putBigEndian(adlerBytes, uint32_t(adler));

  uint8_t header[8];
  putBigEndian(header, uint32_t(size));
  std::memcpy(header + 4, "IDAT", 4);
  uLong crc = crc32(0L, header + 4, 4);
  crc = crc32(crc, zlibHeader, sizeof zlibHeader);
  for (const Band& band : bands) crc = crc32_combine(crc, band.crc, z_off_t(band.deflated.size()));
  crc = crc32(crc, adlerBytes, 4);
  uint8_t trailer[4];
  putBigEndian(trailer, uint32_t(crc));

  bool ok = std::fwrite(header, 1, 8, file) == 8 &&
            std::fwrite(zlibHeader, 1, sizeof zlibHeader, file) == sizeof zlibHeader;
  for (const Band& band : bands)
    ok = ok && std::fwrite(band.deflated.data(), 1, band.deflated.size(), file) ==
                   band.deflated.size();
  return ok && std::fwrite(adlerBytes, 1, 4, file) == 4 && std::fwrite(trailer, 1, 4, file) == 4;
}

}  // namespace

bool writeBandedPng(const std::string& path, const uint8_t* premultipliedRgba, int width,
                    int height, std::string& error) {
  if (!premultipliedRgba || width <= 0 || height <= 0) {
    error = "empty picture";
    return false;
  }
  const int count = std::clamp(height / kMinBandRows, 1, kMaxBands);
  std::vector<Band> bands(static_cast<size_t>(count));
  for (int b = 0; b < count; ++b) {
    bands[size_t(b)].firstRow = int(int64_t(height) * b / count);
    bands[size_t(b)].rows = int(int64_t(height) * (b + 1) / count) - bands[size_t(b)].firstRow;
    bands[size_t(b)].last = b + 1 == count;
  }
  std::vector<std::thread> helpers;
  for (size_t b = 1; b < bands.size(); ++b) {
    try {
      helpers.emplace_back(encodeBand, premultipliedRgba, width, std::ref(bands[b]));
    } catch (const std::system_error&) {
      encodeBand(premultipliedRgba, width, bands[b]);  // no thread to be had: this one does it
    }
  }
  encodeBand(premultipliedRgba, width, bands[0]);
  for (std::thread& helper : helpers) helper.join();
  for (const Band& band : bands) {
    if (!band.ok) {
      error = "compression failed";
      return false;
    }
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot open for writing";
    return false;
  }
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  uint8_t header[13];
  putBigEndian(header, uint32_t(width));
  putBigEndian(header + 4, uint32_t(height));
  header[8] = 8;   // bits per channel
  header[9] = 6;   // RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering (each row names its filter)
  header[12] = 0;  // not interlaced
  std::string text = Image::kPremultipliedKey;
  text += '\0';
  text += "no";  // straight alpha: a decoder of ours premultiplies it again
  bool ok = std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
            writeChunk(file, "IHDR", header, sizeof header) &&
            writeChunk(file, "tEXt", reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
            writeImageData(file, bands, size_t(width) * 4) &&
            writeChunk(file, "IEND", nullptr, 0);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    error = "write failed";
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace engine
