/*
 * Fills a node's rectangle with a flat colour. The constructors split the given colour into the
 * node's colour and opacity, and the size lives only in the content size, so resizing the node by
 * any route changes what is drawn. Drawing transforms the four corners to world space and queues a
 * single quad.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/render/RenderQueue.h"

namespace engine {

Ptr<ColorLayer> ColorLayer::create(const Color4B& color) { return make<ColorLayer>(color); }

Ptr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
  return make<ColorLayer>(color, width, height);
}

// The delegated constructor sets a 0 × 0 size over the one Layer chose, so the window size has to
// be set again here. It is read once, at construction.
ColorLayer::ColorLayer(const Color4B& color) : ColorLayer(color, 0, 0) {
  setContentSize(Director::getInstance()->getWinSize());
}

ColorLayer::ColorLayer(const Color4B& color, float width, float height) {
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize(Size(width, height));
}

void ColorLayer::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void ColorLayer::changeHeight(float height) {
  setContentSize(Size(getContentSize().width, height));
}

void ColorLayer::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) {
  if (opacity == 0) return;
  const Size& size = getContentSize();
  // Premultiplied, like every texture: colour × alpha.
  const Color4B c = premultiplied(getColor(), opacity);
  // Each corner is transformed separately, so a rotated or skewed node keeps its shape. The order
  // matches AtlasLabel's quads: bottom left, bottom right, top left, top right.
  const Vec2 corners[4] = {nodeToWorld.apply(Vec2(0, 0)), nodeToWorld.apply(Vec2(size.width, 0)),
                           nodeToWorld.apply(Vec2(0, size.height)),
                           nodeToWorld.apply(Vec2(size.width, size.height))};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i)
    quad[i] = Vertex{corners[i].x, corners[i].y, 0, 0, c.r, c.g, c.b, c.a};
  // With no texture, the zero texture coordinates carry no meaning.
  queue.addQuad(nullptr, BlendMode::Premultiplied, quad);
}

}  // namespace engine
