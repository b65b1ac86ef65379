// ProgressNode: shows part of a sprite's picture by a percentage (0..100).
//  - Radial: a pie swept clockwise from 12 o'clock (counter-clockwise when reversed).
//  - Bar: the picture grows from the midpoint (0..1 in the picture) along the axes selected by the
//    bar change rate: (1, 0) a horizontal bar from the midpoint's x, (0, 1) vertical, (1, 1) both.
//    Reversing swaps which side is kept.
// Drawn as triangles from the sprite's texture with the sprite's colour and flips; the content
// size is the sprite's, the anchor the centre.
#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

enum class ProgressType : uint8_t { Radial, Bar };

class ProgressNode : public Node {
 public:
  using Type = ProgressType;

  // A null sprite gives a node that draws nothing.
  static Ptr<ProgressNode> create(Ptr<Sprite> sprite);

  void setSprite(Ptr<Sprite> sprite);
  Sprite* getSprite() const { return sprite_.get(); }
  void setType(ProgressType type) { type_ = type; }
  ProgressType getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) override;

 private:
  void emitBar(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity);
  void emitRadial(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity);

  Ptr<Sprite> sprite_;
  ProgressType type_ = ProgressType::Radial;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
};

}  // namespace engine
