// ColorLayer: a layer filled with one colour (an untextured quad of its content size). The colour's
// alpha becomes the node's opacity.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
 public:
  // Window-sized.
  static Ptr<ColorLayer> create(const Color4B& color);
  static Ptr<ColorLayer> create(const Color4B& color, float width, float height);
  explicit ColorLayer(const Color4B& color);
  ColorLayer(const Color4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);

  void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity) override;
};

}  // namespace engine
