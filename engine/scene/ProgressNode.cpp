#include "engine/scene/ProgressNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A point of the sprite's quad given as fractions (s, t) of its width and height: position and
// texture coordinates interpolated between the corners, so trimmed, rotated and flipped frames
// come out right.
Vertex quadPoint(const Vertex (&q)[4], float s, float t) {
  auto lerp = [](float a, float b, float f) { return a + (b - a) * f; };
  const Vertex& bl = q[0];
  const Vertex& br = q[1];
  const Vertex& tl = q[2];
  const Vertex& tr = q[3];
  Vertex v{};
  v.x = lerp(lerp(bl.x, br.x, s), lerp(tl.x, tr.x, s), t);
  v.y = lerp(lerp(bl.y, br.y, s), lerp(tl.y, tr.y, s), t);
  v.u = lerp(lerp(bl.u, br.u, s), lerp(tl.u, tr.u, s), t);
  v.v = lerp(lerp(bl.v, br.v, s), lerp(tl.v, tr.v, s), t);
  return v;
}

}  // namespace

Ptr<ProgressNode> ProgressNode::create(Ptr<Sprite> sprite) {
  auto node = make<ProgressNode>();
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setSprite(sprite);
  return node;
}

void ProgressNode::setSprite(Ptr<Sprite> sprite) {
  sprite_ = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressNode::setPercentage(float percentage) {
  percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressNode::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressNode::setBarChangeRate(const Vec2& rate) {
  barChangeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressNode::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0 || opacity == 0) return;
  if (type_ == ProgressType::Bar) {
    emitBar(queue, nodeToWorld, opacity);
  } else {
    emitRadial(queue, nodeToWorld, opacity);
  }
}

namespace {

void finishVertices(Vertex* v, int count, const AffineTransform& m, const Color3B& color,
                    uint8_t opacity) {
  const Color4B c = premultiplied(color, opacity);
  for (int i = 0; i < count; ++i) {
    const Vec2 p = m.apply(Vec2(v[i].x, v[i].y));
    v[i].x = p.x, v[i].y = p.y;
    v[i].r = c.r, v[i].g = c.g, v[i].b = c.b, v[i].a = c.a;
  }
}

}  // namespace

void ProgressNode::emitBar(RenderQueue& queue, const AffineTransform& nodeToWorld,
                           uint8_t opacity) {
  const float alpha = percentage_ / 100.0f;
  // Along an axis with change rate 1 the visible part is alpha of the picture, placed about the
  // midpoint (0: grows from the low side, 1: from the high side); rate 0 keeps the axis whole.
  const Vec2 mid = reverse_ ? Vec2(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
  const float w = 1 - barChangeRate_.x + barChangeRate_.x * alpha;
  const float h = 1 - barChangeRate_.y + barChangeRate_.y * alpha;
  const float s0 = mid.x * (1 - w), s1 = s0 + w;
  const float t0 = mid.y * (1 - h), t1 = t0 + h;
  const Vertex(&q)[4] = sprite_->getLocalQuad();
  Vertex v[4] = {quadPoint(q, s0, t0), quadPoint(q, s1, t0), quadPoint(q, s0, t1),
                 quadPoint(q, s1, t1)};
  const uint8_t a = multiplyBytes(opacity, sprite_->getOpacity());
  finishVertices(v, 4, nodeToWorld, sprite_->getColor(), a);
  static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
  queue.addTriangles(sprite_->getTexture(), sprite_->getBlendMode(), v, 4, kQuad, 6);
}

void ProgressNode::emitRadial(RenderQueue& queue, const AffineTransform& nodeToWorld,
                              uint8_t opacity) {
  const Vertex(&q)[4] = sprite_->getLocalQuad();
  // Angles are measured on screen, so the sweep works in the quad's size in points; a reversed
  // sweep is the clockwise sweep of the mirror image, mirrored back.
  const float w = std::fabs(q[3].x - q[0].x), h = std::fabs(q[3].y - q[0].y);
  if (w <= 0 || h <= 0) return;
  const bool mirror = reverse_;
  const Vec2 c((mirror ? 1 - midpoint_.x : midpoint_.x) * w, midpoint_.y * h);
  const float sweep = percentage_ / 100.0f * kTwoPi;

  Vec2 points[8];
  int count = 0;
  points[count++] = c;
  points[count++] = Vec2(c.x, h);  // 12 o'clock
  if (percentage_ < 100.0f) {
    // Corners in clockwise order from 12 o'clock; each is in the pie when its angle is swept.
    const Vec2 corners[4] = {{w, h}, {w, 0}, {0, 0}, {0, h}};
    for (const Vec2& corner : corners) {
      float angle = std::atan2(corner.x - c.x, corner.y - c.y);
      if (angle < 0) angle += kTwoPi;
      if (angle < sweep) points[count++] = corner;
    }
    // Where the sweep's edge meets the rectangle.
    const float dx = std::sin(sweep), dy = std::cos(sweep);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (w - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (h - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e29f) t = 0;
    points[count++] = Vec2(c.x + dx * t, c.y + dy * t);
  } else {
    const Vec2 corners[5] = {{w, h}, {w, 0}, {0, 0}, {0, h}, {c.x, h}};
    for (const Vec2& corner : corners) points[count++] = corner;
  }

  Vertex v[8];
  for (int i = 0; i < count; ++i) {
    const float s = points[i].x / w;
    v[i] = quadPoint(q, mirror ? 1 - s : s, points[i].y / h);
  }
  const uint8_t a = multiplyBytes(opacity, sprite_->getOpacity());
  finishVertices(v, count, nodeToWorld, sprite_->getColor(), a);
  uint16_t indices[18];
  uint32_t indexCount = 0;
  for (int i = 1; i + 1 < count; ++i) {
    indices[indexCount++] = 0;
    indices[indexCount++] = uint16_t(i);
    indices[indexCount++] = uint16_t(i + 1);
  }
  queue.addTriangles(sprite_->getTexture(), sprite_->getBlendMode(), v, uint32_t(count), indices,
                     indexCount);
}

}  // namespace engine
