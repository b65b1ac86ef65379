#include "engine/resources/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                     const Vec2& offset, const Size& originalSize) {
  auto frame = make<SpriteFrame>();
  frame->texture_ = texture;
  frame->rect_ = rect;
  frame->rotated_ = rotated;
  frame->offset_ = offset;
  // An untrimmed frame: the picture is the stored region, turned back upright.
  const Size upright = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
  frame->originalSize_ =
      (originalSize.width > 0 && originalSize.height > 0) ? originalSize : upright;
  return frame;
}

}  // namespace engine
