/*
 * Draws a string as a row of equal cells cut from one texture. Initialisation takes the texture
 * from the cache and works out the grid, and setting the string sizes the node from the cell
 * width. Drawing then maps each byte of the text to a cell index and queues one quad for it. An
 * empty grid, with no columns or rows, makes every lookup fail, so nothing is queued.
 */
#include "engine/scene/AtlasLabel.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Ptr<AtlasLabel> AtlasLabel::create(const std::string& text, const std::string& atlasFile,
                                   int cellWidth, int cellHeight, int startChar) {
  auto label = make<AtlasLabel>();
  label->init(text, atlasFile, cellWidth, cellHeight, startChar);
  return label;
}

// The result tells only whether the atlas loaded; text and size are set either way. The cell size
// must be stored before setString(), which multiplies by it.
bool AtlasLabel::init(const std::string& text, const std::string& atlasFile, int cellWidth,
                      int cellHeight, int startChar) {
  cellWidth_ = cellWidth > 0 ? cellWidth : 0;
  cellHeight_ = cellHeight > 0 ? cellHeight : 0;
  startChar_ = startChar;
  texture_ = TextureCache::getInstance()->addImage(atlasFile);  // logs a missing atlas
  columns_ = rows_ = 0;
  if (texture_ && cellWidth_ > 0 && cellHeight_ > 0) {
    // Whole cells only: a 100-pixel-wide atlas with 32-pixel cells has 3 columns, and the last 4
    // pixels are never used.
    columns_ = texture_->getPixelsWide() / cellWidth_;
    rows_ = texture_->getPixelsHigh() / cellHeight_;
    if (columns_ == 0 || rows_ == 0) {
      logWarning("AtlasLabel", "atlas %s is smaller than one %dx%d cell", atlasFile.c_str(),
                 cellWidth_, cellHeight_);
    }
  }
  text_.clear();
  setString(text);
  return texture_ != nullptr;
}

// The length is in bytes, not code points, so a two-byte UTF-8 character takes up two cells.
void AtlasLabel::setString(const std::string& text) {
  text_ = text;
  setContentSize(Size(float(cellWidth_) * float(text_.size()), float(cellHeight_)));
}

int AtlasLabel::cellIndexFor(unsigned char c) const {
  const int index = int(c) - startChar_;
  return (index >= 0 && index < columns_ * rows_) ? index : -1;
}

void AtlasLabel::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  // The column test also protects the modulo and division by columns_ below.
  if (!texture_ || opacity == 0 || columns_ == 0) return;
  const float tw = float(texture_->getPixelsWide());
  const float th = float(texture_->getPixelsHigh());
  const float cw = float(cellWidth_), ch = float(cellHeight_);
  const Color4B c = premultiplied(getColor(), opacity);
  for (size_t i = 0; i < text_.size(); ++i) {
    const int cell = cellIndexFor(static_cast<unsigned char>(text_[i]));
    // Skipping keeps i advancing, so later characters hold their places.
    if (cell < 0) continue;
    // With 32×32 cells in a 320×64 atlas starting at 48, 'A' (65) is cell 17: column 7, row 1, so
    // left is 0.7 and top is 0.5.
    const float left = float(cell % columns_) * cw / tw;
    const float right = left + cw / tw;
    const float top = float(cell / columns_) * ch / th;  // v = 0 is the atlas's top row
    const float bottom = top + ch / th;
    const float x0 = float(i) * cw, x1 = x0 + cw;
    const Vec2 p[4] = {nodeToWorld.apply(Vec2(x0, 0)), nodeToWorld.apply(Vec2(x1, 0)),
                       nodeToWorld.apply(Vec2(x0, ch)), nodeToWorld.apply(Vec2(x1, ch))};
    // Node y grows upwards while v grows downwards, so the corners at y = 0 take the bottom v.
    const Vertex quad[4] = {{p[0].x, p[0].y, left, bottom, c.r, c.g, c.b, c.a},
                            {p[1].x, p[1].y, right, bottom, c.r, c.g, c.b, c.a},
                            {p[2].x, p[2].y, left, top, c.r, c.g, c.b, c.a},
                            {p[3].x, p[3].y, right, top, c.r, c.g, c.b, c.a}};
    queue.addQuad(texture_.get(), BlendMode::Premultiplied, quad);
  }
}

}  // namespace engine
