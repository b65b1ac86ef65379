// TextLabel: a line or block of UTF-8 text in a TrueType font, drawn as one textured quad.
//
// The font file is resolved through Files and rasterised with FreeType (Hangul included). The size
// is in points (1 point = 1 pixel of the design). Text breaks at "\n"; with a box, lines also wrap
// at spaces (or anywhere, for a word wider than the box) to the box width and are aligned inside
// it. The content size is the measured text, or the box when one is set, so layouts are right
// without a renderer. The texture (premultiplied white coverage) is rebuilt on the next draw after
// the text, size or box changes; the label colour tints it through the vertex colour. The anchor
// is the centre. A missing font logs once and gives content size 0.
#pragma once

#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/resources/Font.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class TextLabel : public Node {
 public:
  static Ptr<TextLabel> create(const std::string& text, const std::string& fontFile,
                               float fontSize);
  // A zero box means "no box": the label takes the size of its text.
  static Ptr<TextLabel> create(const std::string& text, const std::string& fontFile,
                               float fontSize, const Size& box, TextHAlign hAlign,
                               TextVAlign vAlign = TextVAlign::Top);

  TextLabel();
  ~TextLabel() override;
  bool init(const std::string& text, const std::string& fontFile, float fontSize,
            const Size& box = {}, TextHAlign hAlign = TextHAlign::Center,
            TextVAlign vAlign = TextVAlign::Top);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  const std::string& getFontFile() const { return fontFile_; }
  void setDimensions(const Size& box);
  const Size& getDimensions() const { return box_; }
  void setHorizontalAlignment(TextHAlign align);
  TextHAlign getHorizontalAlignment() const { return hAlign_; }
  void setVerticalAlignment(TextVAlign align);
  TextVAlign getVerticalAlignment() const { return vAlign_; }

  // The measured size of the text itself (equals the content size without a box).
  const Size& getTextSize() const { return textSize_; }
  // The label's texture, rasterised now if it is out of date; null for empty text or no font.
  Texture* getTexture();
  // How many times the text has been rasterised (tests check that changes re-render).
  unsigned getRasterCount() const { return rasterCount_; }

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) override;

 private:
  void relayout();
  void rasterise();

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 16;
  Size box_;
  TextHAlign hAlign_ = TextHAlign::Center;
  TextVAlign vAlign_ = TextVAlign::Top;
  Size textSize_;
  Ptr<Texture> texture_;
  bool dirty_ = true;
  unsigned rasterCount_ = 0;
};

}  // namespace engine
