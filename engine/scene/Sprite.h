// Sprite: a node that draws a rectangle of a texture as one quad.
//
// The rectangle comes from a whole texture, a texture rectangle or a sprite frame. Frames may be
// trimmed (the stored pixels are placed at the frame's offset inside its original size, which is
// the sprite's content size) and rotated (stored turned 90° clockwise in the sheet; drawn upright).
// Flip x/y mirror the picture within the content size. The quad's colour is the node colour ×
// displayed opacity, premultiplied. A missing texture or frame gives an empty sprite (content size
// 0, draws nothing) and one log line, so the caller can carry on.
#pragma once

#include <string>

#include "engine/render/RenderQueue.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
 public:
  static Ptr<Sprite> create();
  static Ptr<Sprite> create(const std::string& file);
  static Ptr<Sprite> createWithTexture(Texture* texture);
  static Ptr<Sprite> createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
  static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;

  // For subclasses and two-step construction; false (an empty sprite) when the source is missing.
  bool initWithFile(const std::string& file);
  bool initWithTexture(Texture* texture);
  bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);

  // Changing the texture keeps the rectangle; a null texture draws nothing.
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_.get(); }

  // The rectangle in texture pixels; untrimmed, so the content size becomes its (upright) size.
  void setTextureRect(const Rect& rect);
  // rect as stored (w/h swapped when rotated), with the untrimmed size it sits in.
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }

  // Shows the frame (its texture, rectangle, offset and original size). Null empties the sprite.
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& frameName);
  void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
  // The frame last shown (null after setTexture/setTextureRect).
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  void setFlipX(bool flip);
  bool isFlipX() const { return flipX_; }
  void setFlipY(bool flip);
  bool isFlipY() const { return flipY_; }

  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }

  // The quad in node space (positions) with texture coordinates, in RenderQueue corner order
  // (bottom-left, bottom-right, top-left, top-right). Colours are filled in when drawing.
  const Vertex (&getLocalQuad() const)[4] { return quad_; }

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) override;

 private:
  void updateQuad();
  bool getDrawBounds(Rect& bounds) const override;

  Ptr<Texture> texture_;
  Ptr<SpriteFrame> frame_;
  Rect rect_;
  Vec2 offset_;
  Size untrimmed_;
  bool rotated_ = false;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Premultiplied;
  Vertex quad_[4] = {};
};

}  // namespace engine
