// Sprite-sheet plist to frames: the whole path a level takes when it loads a sheet, from the
// file's bytes (already in memory) through libplist and the frame parser into the frame cache.
// Reports MB/s (10^6 bytes a second) of plist bytes, one unit for every figure. The sheet is
// generated in the packer's format-2 layout with a mix of plain, trimmed and rotated frames, the
// shape of the game's stage sheets; the same sheet as a binary plist is measured too (both by its
// own bytes and by the XML bytes it stands for).
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/resources/FrameCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/Texture.h"

namespace {

// Google Benchmark's own byte rate is printed in MiB/s; ours stays in MB/s like the rest.
void reportMegabytesPerSecond(benchmark::State& state, size_t bytesPerIteration) {
  state.counters["MB_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(bytesPerIteration) / 1e6, benchmark::Counter::kIsRate);
}

std::string makeSheetXml(int frameCount) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
  char entry[768];
  for (int i = 0; i < frameCount; ++i) {
    const int x = (i * 37) % 1024, y = (i * 53) % 1024, w = 20 + i % 40, h = 16 + i % 50;
    const bool rotated = i % 3 == 0;
    const int ox = i % 5 - 2, oy = i % 7 - 3;
    std::snprintf(entry, sizeof entry,
                  "\t\t<key>S1_Object_%04d.png</key>\n\t\t<dict>\n"
                  "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
                  "\t\t\t<key>offset</key>\n\t\t\t<string>{%d,%d}</string>\n"
                  "\t\t\t<key>rotated</key>\n\t\t\t<%s/>\n"
                  "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
                  "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
                  "\t\t</dict>\n",
                  i, x, y, w, h, ox, oy, rotated ? "true" : "false", 4 + ox, 4 - oy, w, h,
                  w + 8, h + 8);
    xml += entry;
  }
  xml +=
      "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      "\t\t<key>size</key>\n\t\t<string>{1024,1024}</string>\n"
      "\t\t<key>textureFileName</key>\n\t\t<string>Stage1Sheet.png</string>\n"
      "\t</dict>\n</dict>\n</plist>\n";
  return xml;
}

engine::Ptr<engine::Texture> makeTexture() {
  const std::vector<uint8_t> pixel = {255, 255, 255, 255};
  engine::Image image;
  image.initWithRawData(pixel.data(), 1, 1, true);
  return engine::Texture::createWithImage(image, engine::PixelFormat::RGBA8888);
}

void BM_SheetPlistToFrames(benchmark::State& state) {
  const std::string xml = makeSheetXml(int(state.range(0)));
  engine::Ptr<engine::Texture> texture = makeTexture();
  auto* cache = engine::FrameCache::getInstance();
  size_t frames = 0;
  for (auto _ : state) {
    const engine::PropertyList sheet = engine::PropertyList::fromXml(xml, "bench");
    frames = cache->addSpriteFramesWithDictionary(sheet, texture, "bench.plist");
    benchmark::DoNotOptimize(frames);
  }
  cache->removeAll();
  reportMegabytesPerSecond(state, xml.size());
  state.counters["frames"] = double(frames);
  state.counters["sheet_kB"] = double(xml.size()) / 1024.0;
}
BENCHMARK(BM_SheetPlistToFrames)->Arg(64)->Arg(400);

// The two halves apart: libplist's parse alone, and the frame parser on a parsed sheet.
void BM_SheetPlistParseOnly(benchmark::State& state) {
  const std::string xml = makeSheetXml(int(state.range(0)));
  for (auto _ : state) {
    const engine::PropertyList sheet = engine::PropertyList::fromXml(xml, "bench");
    benchmark::DoNotOptimize(sheet.size());
  }
  reportMegabytesPerSecond(state, xml.size());
}
BENCHMARK(BM_SheetPlistParseOnly)->Arg(400);

void BM_SheetFramesFromParsed(benchmark::State& state) {
  const std::string xml = makeSheetXml(int(state.range(0)));
  const engine::PropertyList sheet = engine::PropertyList::fromXml(xml, "bench");
  engine::Ptr<engine::Texture> texture = makeTexture();
  auto* cache = engine::FrameCache::getInstance();
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache->addSpriteFramesWithDictionary(sheet, texture, "bench.plist"));
  }
  cache->removeAll();
  reportMegabytesPerSecond(state, xml.size());
}
BENCHMARK(BM_SheetFramesFromParsed)->Arg(400);

std::vector<uint8_t> toBinary(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_memory(xml.data(), uint32_t(xml.size()), &root);
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  std::vector<uint8_t> out(bytes, bytes + length);
  plist_to_bin_free(bytes);
  plist_free(root);
  return out;
}

void BM_BinarySheetToFrames(benchmark::State& state) {
  const std::string xml = makeSheetXml(int(state.range(0)));
  const std::vector<uint8_t> binary = toBinary(xml);
  engine::Ptr<engine::Texture> texture = makeTexture();
  auto* cache = engine::FrameCache::getInstance();
  for (auto _ : state) {
    const engine::PropertyList sheet =
        engine::PropertyList::fromBinary(binary.data(), binary.size(), "bench");
    benchmark::DoNotOptimize(cache->addSpriteFramesWithDictionary(sheet, texture, "bench.plist"));
  }
  cache->removeAll();
  reportMegabytesPerSecond(state, binary.size());
  state.counters["xml_equivalent_MB_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(xml.size()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinarySheetToFrames)->Arg(64)->Arg(400);

}  // namespace
