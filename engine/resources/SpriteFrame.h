// SpriteFrame: a named region of a texture, as a sprite sheet describes it.
//
// `rect` is the region in texture pixels as stored (for a rotated frame the stored region is
// turned 90° clockwise, so its width and height are swapped relative to the picture);
// `originalSize` is the untrimmed picture; `offset` moves the trimmed region's centre from the
// untrimmed centre (y up).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/resources/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  static Ptr<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated = false,
                                 const Vec2& offset = {}, const Size& originalSize = {});

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  // Untrimmed size; equals the (unrotated) rect size when the frame was not trimmed.
  const Size& getOriginalSize() const { return originalSize_; }

 private:
  Ptr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine
