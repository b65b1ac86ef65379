/*
 * Wraps the director and the two resource caches for the menu screens. A sheet lives in two
 * caches, its picture in one and its frames in the other, and loading and unloading keep the two
 * in step.
 */
#include "menus/MenuCommon.h"

#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"
#include "shell/ScreenMetrics.h"

namespace menus {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

void scaleToWindow(engine::Node* layer) {
  layer->setScale(ScreenMetrics::FACTOR_X, ScreenMetrics::FACTOR);
}

engine::Texture* loadSheet(const std::string& picture, const std::string& frameList) {
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  engine::Texture* texture = textures->getTextureForKey(picture);
  if (!texture) texture = textures->addImage(picture);
  if (!texture) return nullptr;  // the picture cache has said why
  // Runs even when the picture was already cached, so the frames are registered on every
  // successful load.
  engine::FrameCache::getInstance()->addSpriteFramesWithFile(frameList, texture);
  return texture;
}

void unloadSheet(const std::string& picture, const std::string& frameList) {
  engine::FrameCache::getInstance()->removeSpriteFramesFromFile(frameList);
  engine::TextureCache::getInstance()->removeTextureForKey(picture);
}

}  // namespace menus
