// AtlasLabel: text drawn from a character atlas, a picture cut into equal cells that hold
// consecutive characters in reading order (left to right, then the next row down), the first cell
// holding `startChar`. One quad per character; a character outside the atlas leaves its cell
// empty. The content size is (cell width × length, cell height).
#pragma once

#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class AtlasLabel : public Node {
 public:
  // A missing atlas gives a label that keeps its text and size but draws nothing (+ a log line).
  static Ptr<AtlasLabel> create(const std::string& text, const std::string& atlasFile,
                                int cellWidth, int cellHeight, int startChar);

  bool init(const std::string& text, const std::string& atlasFile, int cellWidth, int cellHeight,
            int startChar);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  Texture* getTexture() const { return texture_.get(); }
  int getCellWidth() const { return cellWidth_; }
  int getCellHeight() const { return cellHeight_; }
  // The atlas cell of a character, or -1 when the atlas does not hold it.
  int cellIndexFor(unsigned char c) const;

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) override;

 private:
  std::string text_;
  Ptr<Texture> texture_;
  int cellWidth_ = 0, cellHeight_ = 0;
  int startChar_ = 0;
  int columns_ = 0, rows_ = 0;
};

}  // namespace engine
