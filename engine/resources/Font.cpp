#include "engine/resources/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/resources/Utf8.h"

namespace engine {

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // where the face is read from a buffer, it lives as long
  // Advance widths per (size in 1/64 points, glyph), negative for a glyph that does not load or
  // has no outline: layouts run on every text change.
  std::unordered_map<uint64_t, float> advances;

  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

struct FontRegistry {
  std::unordered_map<std::string, Ptr<Font>> fonts;  // by full path
  std::unordered_map<std::string, Font*> byName;     // the font a name resolved to
  std::unordered_set<std::string> unusable;          // files that are no font (said once)
  std::unordered_set<std::string> reportedMissing;   // names with no usable font (said once)
};

FontRegistry& registry() {
  static FontRegistry instance;
  return instance;
}

// Every file the name may stand for, in the order Files searches: the resource root, then each
// search path. An absolute name is only itself.
std::vector<std::string> candidatePaths(const std::string& name) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (name.empty()) return out;
  auto add = [&](const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) out.push_back(path.string());
  };
  const fs::path asGiven(name);
  if (asGiven.is_absolute()) {
    add(asGiven);
    return out;
  }
  const Files* files = Files::getInstance();
  if (!files->getResourceRoot().empty()) add(fs::path(files->getResourceRoot()) / asGiven);
  for (const std::string& dir : files->getSearchPaths()) add(fs::path(dir) / asGiven);
  return out;
}

}  // namespace

// A face that opens, has a Unicode map and draws a glyph: a truncated or foreign file can open
// and still draw nothing.
std::unique_ptr<Font::Face> Font::openFace(const std::string& path) {
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) return nullptr;
#if defined(__EMSCRIPTEN__)
  // The browser's files are in memory already: one read, then glyphs come from the buffer.
  auto bytes = Files::getInstance()->getDataFromFile(path);
  if (bytes) face->bytes = std::move(*bytes);
  const bool opened =
      !face->bytes.empty() &&
      FT_New_Memory_Face(face->library, face->bytes.data(), FT_Long(face->bytes.size()), 0,
                         &face->face) == 0;
#else
  // FreeType maps the file and reads only the tables and glyphs it is asked for: the face is
  // several megabytes (Korean), of which a run uses a few glyphs, and a run that only measures
  // text (no renderer draws it) would otherwise spend most of its start-up reading it.
  const bool opened = FT_New_Face(face->library, path.c_str(), 0, &face->face) == 0;
#endif
  if (!opened || FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0 ||
      FT_Set_Char_Size(face->face, 0, 16 * 64, 72, 72) != 0) {
    return nullptr;
  }
  // A cut file can still "load" a glyph, with nothing in it.
  const FT_UInt glyph = FT_Get_Char_Index(face->face, 'A');
  if (glyph == 0 || FT_Load_Glyph(face->face, glyph, FT_LOAD_RENDER) != 0 ||
      face->face->glyph->bitmap.width == 0) {
    return nullptr;
  }
  return face;
}

Font* Font::get(const std::string& fontFile) {
  FontRegistry& reg = registry();
  if (auto it = reg.byName.find(fontFile); it != reg.byName.end()) return it->second;
  if (reg.reportedMissing.count(fontFile)) return nullptr;

  // The first usable candidate wins: a broken copy found first must not hide a good one.
  const std::vector<std::string> candidates = candidatePaths(fontFile);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::string& path = candidates[i];
    if (auto it = reg.fonts.find(path); it != reg.fonts.end()) {
      reg.byName[fontFile] = it->second.get();
      return it->second.get();
    }
    if (reg.unusable.count(path)) continue;
    std::unique_ptr<Face> face = openFace(path);
    if (!face) {
      reg.unusable.insert(path);
      logWarning("Font", "not a usable font: %s; trying the next one", path.c_str());
      continue;
    }
    Ptr<Font> font(new Font(std::move(face), path,
                            std::vector<std::string>(candidates.begin() + long(i) + 1,
                                                     candidates.end())));
    Font* raw = font.get();
    reg.fonts.emplace(path, std::move(font));
    reg.byName[fontFile] = raw;
    return raw;
  }
  reg.reportedMissing.insert(fontFile);
  logWarning("Font", "%s: %s", candidates.empty() ? "font not found" : "no usable font for",
             fontFile.c_str());
  return nullptr;
}

void Font::clearCache() {
  registry().byName.clear();
  registry().fonts.clear();
  registry().unusable.clear();
  registry().reportedMissing.clear();
}

Font::Font(std::unique_ptr<Face> face, std::string path, std::vector<std::string> later)
    : face_(std::move(face)), path_(std::move(path)), laterCandidates_(std::move(later)) {}

Font::~Font() = default;

void Font::setSize(float size) {
  if (size == currentSize_) return;
  // 72 dpi makes one point one pixel.
  FT_Set_Char_Size(face_->face, 0, FT_F26Dot6(std::lround(size * 64.0f)), 72, 72);
  currentSize_ = size;
}

// The later candidates that open, each opened once and shared through the registry.
const std::vector<Font*>& Font::fallbacks() {
  if (fallbacksResolved_) return fallbacks_;
  fallbacksResolved_ = true;
  FontRegistry& reg = registry();
  for (const std::string& path : laterCandidates_) {
    if (fallbacks_.size() == 255) break;
    if (auto it = reg.fonts.find(path); it != reg.fonts.end()) {
      fallbacks_.push_back(it->second.get());
      continue;
    }
    if (reg.unusable.count(path)) continue;
    std::unique_ptr<Face> face = openFace(path);
    if (!face) {
      reg.unusable.insert(path);
      continue;
    }
    Ptr<Font> font(new Font(std::move(face), path, {}));
    fallbacks_.push_back(font.get());
    reg.fonts.emplace(path, std::move(font));
  }
  return fallbacks_;
}

Font* Font::faceFont(uint8_t n) {
  if (n == 0) return this;
  const std::vector<Font*>& others = fallbacks();
  return n <= others.size() ? others[n - 1] : this;
}

float Font::advanceOf(uint32_t glyph) {
  const uint64_t key = (uint64_t(std::lround(currentSize_ * 64.0f)) << 32) | glyph;
  auto [it, fresh] = face_->advances.try_emplace(key, -1.0f);
  if (fresh && FT_Load_Glyph(face_->face, glyph, FT_LOAD_DEFAULT) == 0) {
    const FT_GlyphSlot slot = face_->face->glyph;
    const bool ink = slot->format == FT_GLYPH_FORMAT_OUTLINE ? slot->outline.n_contours > 0
                                                             : slot->bitmap.width > 0;
    it->second = ink ? float(slot->advance.x) / 64.0f : -float(slot->advance.x) / 64.0f - 1.0f;
  }
  return it->second;
}

namespace {

// Characters whose glyph is rightly empty: spaces, controls and invisible formatting.
bool drawsNothing(char32_t cp) {
  return cp <= 0x20 || (cp >= 0x7f && cp <= 0xa0) || cp == 0xad || (cp >= 0x2000 && cp <= 0x200f) ||
         (cp >= 0x2028 && cp <= 0x202f) || (cp >= 0x205f && cp <= 0x206f) || cp == 0x3000 ||
         cp == 0xfeff;
}

// advanceOf's value back as an advance: an empty glyph (negative) still moves the pen.
float advanceWidth(float value) { return value >= 0 ? value : -value - 1.0f; }

}  // namespace

std::pair<uint8_t, uint32_t> Font::pickGlyph(char32_t cp, float size) {
  const uint32_t own = FT_Get_Char_Index(face_->face, FT_ULong(cp));
  if (own != 0 && (advanceOf(own) >= 0 || drawsNothing(cp))) return {0, own};
  if (drawsNothing(cp)) return {0, own};
  uint8_t n = 0;
  std::pair<uint8_t, uint32_t> picked{0, own};
  const Font* from = nullptr;
  for (Font* other : fallbacks()) {
    ++n;
    other->setSize(size);
    const uint32_t glyph = FT_Get_Char_Index(other->face_->face, FT_ULong(cp));
    if (glyph != 0 && other->advanceOf(glyph) >= 0) {
      picked = {n, glyph};
      from = other;
      break;
    }
  }
  if (!missingReported_) {
    missingReported_ = true;
    if (from) {
      logWarning("Font", "%s cannot draw U+%04X and may lack more; they are drawn from %s",
                 path_.c_str(), unsigned(cp), from->path_.c_str());
    } else {
      logWarning("Font", "%s cannot draw U+%04X and may lack more; no other font has them",
                 path_.c_str(), unsigned(cp));
    }
  }
  return picked;
}

TextLayout Font::layout(std::string_view utf8, float size, float wrapWidth) {
  TextLayout out;
  if (size <= 0) return out;
  setSize(size);
  const FT_Size_Metrics& metrics = face_->face->size->metrics;
  out.lineHeight = float(metrics.height) / 64.0f;
  out.ascender = float(metrics.ascender) / 64.0f;

  std::vector<char32_t> codepoints;
  decodeUtf8(utf8, codepoints);
  if (codepoints.empty()) return out;

  TextLayout::Line line;
  float pen = 0;
  // Where the line can break: the glyph count up to (not including) the last space.
  size_t breakAt = 0;
  bool hasBreak = false;
  // Trailing spaces do not count towards a line's width, so right and centre alignment hold.
  auto finishLine = [&](TextLayout::Line&& done) { out.lines.push_back(std::move(done)); };

  for (char32_t cp : codepoints) {
    if (cp == '\n') {
      finishLine(std::move(line));
      line = {};
      pen = 0;
      hasBreak = false;
      continue;
    }
    if (cp == '\r') continue;
    const auto [faceIndex, glyph] = pickGlyph(cp, size);
    const float advance = advanceWidth(faceFont(faceIndex)->advanceOf(glyph));
    const bool isSpace = cp == ' ' || cp == '\t';
    if (wrapWidth > 0 && !isSpace && pen + advance > wrapWidth + 0.01f && !line.glyphs.empty()) {
      TextLayout::Line next;
      if (hasBreak) {
        // Move the word after the last space to a new line; the space itself goes.
        const float shift = line.glyphs.size() > breakAt + 1 ? line.glyphs[breakAt + 1].x : pen;
        for (size_t k = breakAt + 1; k < line.glyphs.size(); ++k) {
          TextLayout::Glyph moved = line.glyphs[k];
          moved.x -= shift;
          next.glyphs.push_back(moved);
        }
        pen -= shift;
        line.glyphs.resize(breakAt);
      } else {
        pen = 0;  // a word wider than the box breaks between characters
      }
      // The finished line's width ends at its last visible glyph.
      float width = 0;
      for (const auto& g : line.glyphs) {
        if (!g.space) width = std::max(width, g.x + g.advance);
      }
      line.width = width;
      finishLine(std::move(line));
      line = std::move(next);
      hasBreak = false;
    }
    if (isSpace) {
      breakAt = line.glyphs.size();
      hasBreak = true;
    }
    line.glyphs.push_back({glyph, pen, advance, isSpace, faceIndex});
    pen += advance;
    if (!isSpace) line.width = pen;
  }
  finishLine(std::move(line));

  float widest = 0;
  for (const auto& l : out.lines) widest = std::max(widest, l.width);
  out.size = Size(widest, out.lineHeight * float(out.lines.size()));
  return out;
}

bool Font::rasterise(const TextLayout& layout, float size, const Size& box, TextHAlign hAlign,
                     TextVAlign vAlign, Image& out) {
  const Size area = (box.width > 0 && box.height > 0) ? box : layout.size;
  const int width = int(std::ceil(area.width));
  const int height = int(std::ceil(area.height));
  if (width <= 0 || height <= 0 || layout.lines.empty() || size <= 0) return false;
  setSize(size);

  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
  const float textHeight = layout.lineHeight * float(layout.lines.size());
  float top = 0;
  if (vAlign == TextVAlign::Center) top = (float(height) - textHeight) * 0.5f;
  if (vAlign == TextVAlign::Bottom) top = float(height) - textHeight;

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLayout::Line& line = layout.lines[i];
    float left = 0;
    if (hAlign == TextHAlign::Center) left = (float(width) - line.width) * 0.5f;
    if (hAlign == TextHAlign::Right) left = float(width) - line.width;
    const int baseline = int(std::lround(top + float(i) * layout.lineHeight + layout.ascender));
    for (const TextLayout::Glyph& g : line.glyphs) {
      Font* font = faceFont(g.face);
      font->setSize(size);
      if (FT_Load_Glyph(font->face_->face, g.glyphIndex, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = font->face_->face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
      const int x0 = int(std::lround(left + g.x)) + slot->bitmap_left;
      const int y0 = baseline - slot->bitmap_top;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = y0 + int(row);
        if (y < 0 || y >= height) continue;
        const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
          const int x = x0 + int(col);
          if (x < 0 || x >= width) continue;
          uint8_t* dst = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
          // Overlapping glyph edges keep the stronger coverage rather than adding up.
          const uint8_t coverage = std::max(dst[3], src[col]);
          dst[0] = dst[1] = dst[2] = dst[3] = coverage;
        }
      }
    }
  }
  return out.initWithRawData(pixels.data(), width, height, true);
}

}  // namespace engine
