// Font: a TrueType face (FreeType) loaded once per file and shared; lays out, measures and
// rasterises UTF-8 text.
//
// A font file that opens but cannot draw some characters (a cut or damaged copy, a face without
// them) takes those glyphs from the next file the same name finds on the resource path, with one
// warning per font.
//
// Sizes are in points, 1 point = 1 pixel. A layout breaks lines at "\n" and, given a wrap width,
// at spaces (a word wider than the width is broken between characters). Lines are spaced by the
// face's line height. Rasterising writes premultiplied white coverage (r = g = b = a), so a
// vertex colour tints it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {

class Image;

enum class TextHAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Center, Bottom };

struct TextLayout {
  struct Glyph {
    uint32_t glyphIndex;
    float x;  // pen position from the line's left edge
    float advance;
    bool space;
    uint8_t face = 0;  // 0: the font's own face; n: its n-th fallback
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0;
  };
  std::vector<Line> lines;
  float lineHeight = 0;
  float ascender = 0;
  Size size;  // widest line × (lines × line height)
};

class Font : public Ref {
 public:
  // The shared face for a font file (through Files); null and one log line per file when the
  // file is missing or not a font.
  static Font* get(const std::string& fontFile);
  static void clearCache();

  ~Font() override;

  TextLayout layout(std::string_view utf8, float size, float wrapWidth = 0);
  Size measure(std::string_view utf8, float size, float wrapWidth = 0) {
    return layout(utf8, size, wrapWidth).size;
  }
  // Draws the layout into an image of `box` (the layout's size when the box is zero), aligned
  // in it. Pixels are ceil'ed sizes; false when there is nothing to draw.
  bool rasterise(const TextLayout& layout, float size, const Size& box, TextHAlign hAlign,
                 TextVAlign vAlign, Image& out);

  const std::string& getPath() const { return path_; }

 private:
  struct Face;
  static std::unique_ptr<Face> openFace(const std::string& path);
  explicit Font(std::unique_ptr<Face> face, std::string path, std::vector<std::string> later);
  void setSize(float size);
  // The advance of `glyph` at the current size, or a negative value when it cannot be drawn.
  float advanceOf(uint32_t glyph);
  // The face (0 own, n fallback) and glyph that draw `cp` best.
  std::pair<uint8_t, uint32_t> pickGlyph(char32_t cp, float size);
  // The n-th font (0: this one).
  Font* faceFont(uint8_t n);
  const std::vector<Font*>& fallbacks();

  std::unique_ptr<Face> face_;
  std::string path_;
  float currentSize_ = -1;
  std::vector<std::string> laterCandidates_;  // files the same name found after this one
  std::vector<Font*> fallbacks_;
  bool fallbacksResolved_ = false;
  bool missingReported_ = false;
};

}  // namespace engine
