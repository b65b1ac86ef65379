// SpriteBatch: a node whose children are sprites on one texture, so the renderer draws them in
// one call. It draws nothing itself; its worth is keeping a sheet's sprites together in draw
// order. A child that is not a sprite, or a sprite on another texture, is still added (so nothing
// the caller holds goes away) but is logged: it breaks the batch.
#pragma once

#include <string>

#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatch : public Node {
 public:
  // `file` through the texture cache; a missing picture gives a batch with no texture + a log line.
  static Ptr<SpriteBatch> create(const std::string& file);
  static Ptr<SpriteBatch> createWithTexture(Texture* texture);

  Texture* getTexture() const { return texture_.get(); }
  void setTexture(Texture* texture) { texture_ = texture; }

  void addChild(Ptr<Node> child) override;
  void addChild(Ptr<Node> child, int zOrder) override;
  void addChild(Ptr<Node> child, int zOrder, int tag) override;

 private:
  void checkChild(const Node* child) const;

  Ptr<Texture> texture_;
};

}  // namespace engine
