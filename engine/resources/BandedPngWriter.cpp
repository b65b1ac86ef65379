#include "engine/resources/BandedPngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <pthread.h>

#include "engine/resources/Image.h"

namespace engine {
namespace {

// Bands of at least this many rows: a thread is worth starting for about 120 KB of pixels. A
// 960x640 frame in 8 bands took 3.4-3.9 ms, in 12 it takes 2.5-3.1 ms; more threads than that
// gained nothing on a 15-core machine.
constexpr int kMinBandRows = 32;
constexpr int kMaxBands = 12;
// What a band filters and deflates at a time.
constexpr size_t kChunkBytes = 64 * 1024;
// A band's own memory: its thread's stack, and zlib's state (about 270 KB at these settings).
constexpr size_t kStackBytes = 256 * 1024;
constexpr size_t kZlibBytes = 384 * 1024;
constexpr size_t kPage = 4096;

size_t roundUp(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// zlib's allocations, taken in turn from a band's own memory and never given back one by one.
struct Arena {
  uint8_t* next = nullptr;
  uint8_t* end = nullptr;
};

voidpf arenaAlloc(voidpf opaque, uInt items, uInt size) {
  auto* arena = static_cast<Arena*>(opaque);
  const size_t bytes = (size_t(items) * size + 15) / 16 * 16;
  if (size_t(arena->end - arena->next) < bytes) return Z_NULL;
  void* at = arena->next;
  arena->next += bytes;
  return at;
}

void arenaFree(voidpf, voidpf) {}

struct Band {
  int firstRow = 0, rows = 0;
  bool last = false;
  // The band's part of the memory the caller set aside: every buffer the band needs, so its
  // thread makes no system call of its own but starting and ending. Mapping, unmapping or
  // releasing memory (a thread's stack when the thread ends, a malloc arena trimmed) stops
  // every thread of the process for a TLB flush, which on a virtual machine cost more than the
  // compression itself.
  uint8_t* stack = nullptr;
  Arena zlib;
  uint8_t* filtered = nullptr;
  uint8_t* deflated = nullptr;
  size_t deflatedSize = 0, deflatedCapacity = 0;
  uLong adler = 0;  // of the filtered rows
  uLong crc = 0;    // of the deflated bytes
  bool ok = false;
};

size_t rowsPerChunk(size_t rowBytes) { return std::max<size_t>(1, kChunkBytes / (rowBytes + 1)); }

// A band's buffers: one chunk of filtered rows, and room for all its deflated bytes (raw
// deflate never grows data by more than zlib's bound; each flush adds a few bytes).
size_t filteredBytes(size_t rowBytes, int rows) {
  return (rowBytes + 1) * std::min<size_t>(rowsPerChunk(rowBytes), size_t(rows));
}
size_t deflatedBytes(size_t rowBytes, int rows) {
  return compressBound(uLong((rowBytes + 1) * size_t(rows))) + 64;
}

// What a band of `rows` rows needs besides its stack, each part a whole number of pages.
size_t bandBytes(size_t rowBytes, int rows) {
  return kZlibBytes + roundUp(filteredBytes(rowBytes, rows)) +
         roundUp(deflatedBytes(rowBytes, rows));
}

void placeBand(Band& band, uint8_t* memory, size_t rowBytes) {
  band.zlib.next = memory;
  band.zlib.end = memory + kZlibBytes;
  band.filtered = band.zlib.end;
  band.deflated = band.filtered + roundUp(filteredBytes(rowBytes, band.rows));
  band.deflatedCapacity = deflatedBytes(rowBytes, band.rows);
}

// Straight-alpha rows, each with the Sub filter (a byte minus the same byte of the pixel to its
// left), deflated as part of one stream, a chunk of rows at a time.
void encodeBand(const uint8_t* rgba, int width, Band& band) {
  const size_t rowBytes = size_t(width) * 4;
  const int chunkRows = int(rowsPerChunk(rowBytes));
  z_stream z{};
  z.zalloc = arenaAlloc;
  z.zfree = arenaFree;
  z.opaque = &band.zlib;
  // Raw deflate: the one zlib header and checksum of the stream are written around the bands.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  z.next_out = band.deflated;
  z.avail_out = uInt(band.deflatedCapacity);
  uLong adler = adler32(0L, Z_NULL, 0);
  int status = Z_OK;
  for (int first = 0; first < band.rows; first += chunkRows) {
    const int rows = std::min(chunkRows, band.rows - first);
    for (int r = 0; r < rows; ++r) {
      uint8_t* line = band.filtered + size_t(r) * (rowBytes + 1);
      uint8_t* straight = line + 1;
      std::memcpy(straight, rgba + size_t(band.firstRow + first + r) * rowBytes, rowBytes);
      Image::unpremultiply(straight, size_t(width));
      // Sub, from the right so each byte still reads its unfiltered left neighbour.
      for (size_t i = rowBytes; i-- > 4;) straight[i] = uint8_t(straight[i] - straight[i - 4]);
      line[0] = 1;
    }
    const size_t size = (rowBytes + 1) * size_t(rows);
    adler = adler32_z(adler, band.filtered, size);
    const bool lastChunk = first + rows >= band.rows;
    z.next_in = band.filtered;
    z.avail_in = uInt(size);
    // The output has room for the whole band, so one call takes each chunk.
    status = deflate(&z, !lastChunk ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH);
    if (z.avail_in != 0 || (status != Z_OK && status != Z_STREAM_END)) break;
  }
  const bool ended = band.last ? status == Z_STREAM_END : status == Z_OK;
  band.ok = ended && z.avail_in == 0 && z.avail_out > 0;
  band.deflatedSize = band.deflatedCapacity - z.avail_out;
  deflateEnd(&z);
  band.adler = adler;
  band.crc = crc32_z(crc32(0L, Z_NULL, 0), band.deflated, band.deflatedSize);
}

struct Job {
  const uint8_t* rgba;
  int width;
  Band* band;
};

void* runJob(void* argument) {
  const Job* job = static_cast<const Job*>(argument);
  encodeBand(job->rgba, job->width, *job->band);
  return nullptr;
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
    size += band.deflatedSize;
  }
  uint8_t adlerBytes[4];
  putBigEndian(adlerBytes, uint32_t(adler));

  uint8_t header[8];
  putBigEndian(header, uint32_t(size));
  std::memcpy(header + 4, "IDAT", 4);
  uLong crc = crc32(0L, header + 4, 4);
  crc = crc32(crc, zlibHeader, sizeof zlibHeader);
  for (const Band& band : bands) crc = crc32_combine(crc, band.crc, z_off_t(band.deflatedSize));
  crc = crc32(crc, adlerBytes, 4);
  uint8_t trailer[4];
  putBigEndian(trailer, uint32_t(crc));

  bool ok = std::fwrite(header, 1, 8, file) == 8 &&
            std::fwrite(zlibHeader, 1, sizeof zlibHeader, file) == sizeof zlibHeader;
  for (const Band& band : bands)
    ok = ok && std::fwrite(band.deflated, 1, band.deflatedSize, file) == band.deflatedSize;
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
  // One block for every band's memory (helpers' stacks first), touched only by the bands.
  const size_t rowBytes = size_t(width) * 4;
  size_t total = kStackBytes * size_t(count - 1);
  for (const Band& band : bands) total += bandBytes(rowBytes, band.rows);
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[total + kPage]);
  if (!block) {
    error = "out of memory";
    return false;
  }
  uint8_t* at = reinterpret_cast<uint8_t*>(roundUp(reinterpret_cast<uintptr_t>(block.get())));
  for (size_t b = 1; b < bands.size(); ++b, at += kStackBytes) bands[b].stack = at;
  for (Band& band : bands) {
    placeBand(band, at, rowBytes);
    at += bandBytes(rowBytes, band.rows);
  }

  std::vector<Job> jobs(bands.size());
  std::vector<pthread_t> helpers;
  for (size_t b = 0; b < bands.size(); ++b) jobs[b] = Job{premultipliedRgba, width, &bands[b]};
  for (size_t b = 1; b < bands.size(); ++b) {
    pthread_attr_t attributes;
    pthread_t helper;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
      started = pthread_attr_setstack(&attributes, bands[b].stack, kStackBytes) == 0 &&
                pthread_create(&helper, &attributes, runJob, &jobs[b]) == 0;
      pthread_attr_destroy(&attributes);
    }
    if (started) helpers.push_back(helper);
    else runJob(&jobs[b]);  // no thread to be had: this one does it
  }
  runJob(&jobs[0]);
  for (pthread_t helper : helpers) pthread_join(helper, nullptr);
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
