// Sprite sheets: any property list handed to the frame cache adds only frames a sprite can show
// (finite, positive, inside the picture), or none.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  static const engine::Ptr<engine::Texture> texture = [] {
    std::vector<uint8_t> pixels(64 * 32 * 4, 0xff);
    engine::Image image;
    image.initWithRawData(pixels.data(), 64, 32, true);
    return engine::Texture::createWithImage(image, engine::PixelFormat::RGBA8888, "fuzz.png");
  }();
  auto* cache = engine::FrameCache::getInstance();
  cache->removeAll();
  const engine::PropertyList sheet = engine::PropertyList::fromMemory(data, size, "fuzz-sheet");
  cache->addSpriteFramesWithDictionary(sheet, texture.get(), "fuzz-sheet");
  sheet["frames"].forEach([&](std::string_view name, const engine::PropertyList&) {
    const engine::SpriteFrame* frame = cache->findSpriteFrame(std::string(name));
    if (!frame) return;
    const engine::Rect r = frame->getRect();
    // What the cache promises: a frame it keeps lies inside its picture (either way round: a
    // rotated frame may report its upright size).
    auto fits = [&](float w, float h) {
      return w > 0 && h > 0 && r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= 64 &&
             r.origin.y + h <= 32;
    };
    if (!fits(r.size.width, r.size.height) && !fits(r.size.height, r.size.width)) std::abort();
  });
  cache->removeSpriteFramesFromFile("fuzz-sheet");
  return 0;
}
