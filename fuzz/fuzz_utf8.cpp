// Label texts: any bytes decode to code points a font can look up (each a scalar value, bad
// sequences as U+FFFD), encode back to UTF-8 that decodes to the same code points, and lay out
// and draw with the game's font without fault.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/resources/Files.h"
#include "engine/resources/Font.h"
#include "engine/resources/Image.h"
#include "engine/resources/Utf8.h"

namespace {
constexpr size_t kLongestLaidOut = 512;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  static engine::Font* font = [] {
    engine::Files::getInstance()->setResourceRoot(ZB_STAGED_DIR);
    return engine::Font::get("fonts/NanumGothic.ttf");
  }();
  const std::string_view text = fuzz::text(data, size);
  std::vector<char32_t> points;
  engine::decodeUtf8(text, points);
  if (points.size() > text.size()) __builtin_trap();
  std::string encoded;
  for (const char32_t cp : points) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) __builtin_trap();
    engine::appendUtf8(cp, encoded);
  }
  std::vector<char32_t> again;
  engine::decodeUtf8(encoded, again);
  if (again != points) __builtin_trap();
  // Valid UTF-8 comes back byte for byte.
  if (std::find(points.begin(), points.end(), engine::kReplacementCharacter) == points.end() &&
      encoded != text) {
    __builtin_trap();
  }
  if (font && size <= kLongestLaidOut) {
    const engine::TextLayout layout = font->layout(text, 14, 200);
    engine::Image image;
    font->rasterise(layout, 14, engine::Size(), engine::TextHAlign::Center,
                    engine::TextVAlign::Center, image);
  }
  return 0;
}
