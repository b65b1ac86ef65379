#include "engine/scene/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

Ptr<SpriteBatch> SpriteBatch::create(const std::string& file) {
  // A missing picture is logged by the cache; the batch still works as a plain node.
  return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Ptr<SpriteBatch> SpriteBatch::createWithTexture(Texture* texture) {
  auto batch = make<SpriteBatch>();
  batch->texture_ = texture;
  return batch;
}

void SpriteBatch::checkChild(const Node* child) const {
  if (!child) return;
  const auto* sprite = dynamic_cast<const Sprite*>(child);
  if (!sprite) {
    logWarning("SpriteBatch", "child is not a sprite; it breaks the batch");
  } else if (texture_ && sprite->getTexture() && sprite->getTexture() != texture_.get()) {
    logWarning("SpriteBatch", "sprite uses another texture (%s, batch %s); it breaks the batch",
               sprite->getTexture()->getPath().c_str(), texture_->getPath().c_str());
  }
}

// All forms funnel into the full one so each child is checked once.
void SpriteBatch::addChild(Ptr<Node> child) {
  if (child) addChild(child, child->getZOrder(), child->getTag());
}

void SpriteBatch::addChild(Ptr<Node> child, int zOrder) {
  if (child) addChild(child, zOrder, child->getTag());
}

void SpriteBatch::addChild(Ptr<Node> child, int zOrder, int tag) {
  checkChild(child);
  Node::addChild(child, zOrder, tag);
}

}  // namespace engine
