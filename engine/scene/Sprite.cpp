#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Ptr<Sprite> Sprite::create() { return make<Sprite>(); }

Ptr<Sprite> Sprite::create(const std::string& file) {
  auto sprite = make<Sprite>();
  sprite->initWithFile(file);
  return sprite;
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
  auto sprite = make<Sprite>();
  sprite->initWithTexture(texture);
  return sprite;
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  auto sprite = make<Sprite>();
  sprite->initWithTexture(texture, rect, rotated);
  return sprite;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto sprite = make<Sprite>();
  sprite->initWithSpriteFrame(frame);
  return sprite;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto sprite = make<Sprite>();
  sprite->initWithSpriteFrameName(name);
  return sprite;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

bool Sprite::initWithFile(const std::string& file) {
  // The texture cache logs the missing or malformed picture; an empty sprite results.
  Texture* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) {
    setTexture(nullptr);
    setTextureRect(Rect());
    return false;
  }
  return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
  if (!texture) {
    logWarning("Sprite", "no texture; the sprite is empty");
    setTexture(nullptr);
    setTextureRect(Rect());
    return false;
  }
  return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  texture_ = texture;
  frame_ = nullptr;
  const Size upright = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
  setTextureRect(rect, rotated, upright);
  if (!texture) logWarning("Sprite", "no texture; the sprite is empty");
  return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logWarning("Sprite", "no frame; the sprite is empty");
    setTexture(nullptr);
    setTextureRect(Rect());
    return false;
  }
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = FrameCache::getInstance()->findSpriteFrame(name);
  if (!frame) {
    logWarning("Sprite", "no frame named %s; the sprite is empty", name.c_str());
    setTexture(nullptr);
    setTextureRect(Rect());
    return false;
  }
  setSpriteFrame(frame);
  return true;
}

void Sprite::setTexture(Texture* texture) {
  if (texture_.get() == texture) return;
  texture_ = texture;
  frame_ = nullptr;  // the frame's picture is no longer the one shown
  updateQuad();
}

void Sprite::setTextureRect(const Rect& rect) {
  frame_ = nullptr;
  setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  offset_ = Vec2();
  untrimmed_ = untrimmedSize;
  updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    frame_ = nullptr;
    texture_ = nullptr;
    setTextureRect(Rect());
    return;
  }
  Ptr<SpriteFrame> keep(frame);  // the frame may be the one we are about to drop
  frame_ = keep;
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  rotated_ = frame->isRotated();
  offset_ = frame->getOffset();
  untrimmed_ = frame->getOriginalSize();
  updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = FrameCache::getInstance()->findSpriteFrame(frameName);
  if (!frame) {
    // Changing to a frame that is not there keeps the current picture.
    logWarning("Sprite", "no frame named %s; picture unchanged", frameName.c_str());
    return;
  }
  setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  if (!frame) return false;
  if (frame_.get() == frame) return true;
  return frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
         frame->isRotated() == rotated_ && frame->getOffset() == offset_;
}

void Sprite::setFlipX(bool flip) {
  if (flipX_ == flip) return;
  flipX_ = flip;
  updateQuad();
}

void Sprite::setFlipY(bool flip) {
  if (flipY_ == flip) return;
  flipY_ = flip;
  updateQuad();
}

void Sprite::updateQuad() {
  setContentSize(untrimmed_);

  // The stored pixels, upright, sit at the frame's offset from the centre of the untrimmed size.
  const Size upright = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
  const float x0 = (untrimmed_.width - upright.width) * 0.5f + offset_.x;
  const float y0 = (untrimmed_.height - upright.height) * 0.5f + offset_.y;
  const float x1 = x0 + upright.width;
  const float y1 = y0 + upright.height;

  // Texture coordinates: v = 0 is the picture's top row (textures hold rows from the top) and
  // the rectangle's origin is its top-left corner, as sheets store it.
  float left = 0, right = 0, top = 0, bottom = 0;
  if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
    const float tw = float(texture_->getPixelsWide());
    const float th = float(texture_->getPixelsHigh());
    left = rect_.origin.x / tw;
    right = (rect_.origin.x + rect_.size.width) / tw;
    top = rect_.origin.y / th;
    bottom = (rect_.origin.y + rect_.size.height) / th;
  }

  Vertex bl{x0, y0, left, bottom, 255, 255, 255, 255};
  Vertex br{x1, y0, right, bottom, 255, 255, 255, 255};
  Vertex tl{x0, y1, left, top, 255, 255, 255, 255};
  Vertex tr{x1, y1, right, top, 255, 255, 255, 255};
  if (rotated_) {
    // Stored turned 90° clockwise: the picture's left edge runs along the region's top row and
    // its bottom edge down the region's left column.
    bl.u = left, bl.v = top;
    br.u = left, br.v = bottom;
    tl.u = right, tl.v = top;
    tr.u = right, tr.v = bottom;
  }

  // Flips mirror the quad inside the content size; the corners keep their geometric order.
  if (flipX_) {
    const float w = untrimmed_.width;
    for (Vertex* v : {&bl, &br, &tl, &tr}) v->x = w - v->x;
    std::swap(bl, br);
    std::swap(tl, tr);
  }
  if (flipY_) {
    const float h = untrimmed_.height;
    for (Vertex* v : {&bl, &br, &tl, &tr}) v->y = h - v->y;
    std::swap(bl, tl);
    std::swap(br, tr);
  }
  quad_[0] = bl;
  quad_[1] = br;
  quad_[2] = tl;
  quad_[3] = tr;
  drawBoundsChanged();
}

bool Sprite::getDrawBounds(Rect& bounds) const {
  // draw() queues the quad and nothing else.
  float minX = quad_[0].x, maxX = quad_[0].x, minY = quad_[0].y, maxY = quad_[0].y;
  for (const Vertex& v : quad_) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  bounds = Rect(minX, minY, maxX - minX, maxY - minY);
  return true;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  if (!texture_ || opacity == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  const Color4B c = premultiplied(getColor(), opacity);
  Vertex out[4];
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    const Vertex& q = quad_[i];
    const Vec2 p = nodeToWorld.apply(Vec2(q.x, q.y));
    out[i] = Vertex{p.x, p.y, q.u, q.v, c.r, c.g, c.b, c.a};
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // A quad wholly outside the window draws nothing: a level's long ground of tiles queues only
  // the few on screen.
  const Size& window = Director::getInstance()->getWinSize();
  if (maxX < 0 || maxY < 0 || minX > window.width || minY > window.height) return;
  queue.addQuad(texture_.get(), blend_, out);
}

}  // namespace engine
