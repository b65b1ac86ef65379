#include "engine/scene/TextLabel.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"

namespace engine {

Ptr<TextLabel> TextLabel::create(const std::string& text, const std::string& fontFile,
                                 float fontSize) {
  auto label = make<TextLabel>();
  label->init(text, fontFile, fontSize);
  return label;
}

Ptr<TextLabel> TextLabel::create(const std::string& text, const std::string& fontFile,
                                 float fontSize, const Size& box, TextHAlign hAlign,
                                 TextVAlign vAlign) {
  auto label = make<TextLabel>();
  label->init(text, fontFile, fontSize, box, hAlign, vAlign);
  return label;
}

TextLabel::TextLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

TextLabel::~TextLabel() = default;

bool TextLabel::init(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& box, TextHAlign hAlign, TextVAlign vAlign) {
  text_ = text;
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  box_ = box;
  hAlign_ = hAlign;
  vAlign_ = vAlign;
  relayout();
  return Font::get(fontFile_) != nullptr;
}

void TextLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void TextLabel::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  relayout();
}

void TextLabel::setDimensions(const Size& box) {
  if (box == box_) return;
  box_ = box;
  relayout();
}

void TextLabel::setHorizontalAlignment(TextHAlign align) {
  if (align == hAlign_) return;
  hAlign_ = align;
  dirty_ = true;
}

void TextLabel::setVerticalAlignment(TextVAlign align) {
  if (align == vAlign_) return;
  vAlign_ = align;
  dirty_ = true;
}

// Measures now (layouts need the size at once); the pixels wait for the next draw.
void TextLabel::relayout() {
  dirty_ = true;
  Font* font = Font::get(fontFile_);  // logs a missing font once
  textSize_ = font ? font->measure(text_, fontSize_, box_.width) : Size();
  if (!font) {
    setContentSize(Size());
    return;
  }
  setContentSize(Size(box_.width > 0 ? box_.width : textSize_.width,
                      box_.height > 0 ? box_.height : textSize_.height));
}

void TextLabel::rasterise() {
  dirty_ = false;
  Font* font = Font::get(fontFile_);
  Image image;
  if (!font || text_.empty() ||
      !font->rasterise(font->layout(text_, fontSize_, box_.width), fontSize_, getContentSize(),
                       hAlign_, vAlign_, image)) {
    texture_ = nullptr;
    return;
  }
  // Text keeps full quality whatever the default pixel format of pictures. The label keeps one
  // texture object and replaces its pixels, so the renderer re-uploads into the same GPU copy.
  if (texture_) {
    texture_->setImage(image, PixelFormat::RGBA8888);
  } else {
    texture_ = Texture::createWithImage(image, PixelFormat::RGBA8888);
  }
  ++rasterCount_;
}

Texture* TextLabel::getTexture() {
  if (dirty_) rasterise();
  return texture_.get();
}

void TextLabel::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  Texture* texture = getTexture();
  if (!texture || opacity == 0) return;
  // The texture is the content rounded up to whole pixels, hung from the top-left corner.
  const float w = float(texture->getPixelsWide());
  const float h = float(texture->getPixelsHigh());
  const float top = getContentSize().height;
  const float bottom = top - h;
  const Color4B c = premultiplied(getColor(), opacity);
  const Vec2 corners[4] = {{0, bottom}, {w, bottom}, {0, top}, {w, top}};
  const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  // Unscaled, unrotated text is moved onto whole pixels: a centred label of odd size would
  // otherwise sample its glyphs half a pixel off and come out blurred.
  Vec2 snap;
  if (nodeToWorld.a == 1 && nodeToWorld.d == 1 && nodeToWorld.b == 0 && nodeToWorld.c == 0) {
    const Vec2 origin = nodeToWorld.apply(corners[0]);
    snap = Vec2(std::round(origin.x), std::round(origin.y)) - origin;
  }
  Vertex out[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = nodeToWorld.apply(corners[i]) + snap;
    out[i] = Vertex{p.x, p.y, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a};
  }
  queue.addQuad(texture, BlendMode::Premultiplied, out);
}

}  // namespace engine
