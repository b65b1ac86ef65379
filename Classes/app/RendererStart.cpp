#include "app/RendererStart.h"

#include "app/GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextureCache.h"

bool startRenderer(int width, int height) {
  engine::Director* director = engine::Director::getInstance();
  if (director->getView() == nullptr) {
    engine::View::getShared()->setFrameSize(engine::Size(float(width), float(height)));
    // The one application object lives until the process ends.
    static GameApp* app = new GameApp();
    app->run();
    return true;
  }
  // The old context took every shader, buffer and texture with it.
  if (engine::Renderer* renderer = director->getRenderer()) renderer->onContextLost();
  director->invalidatePicture();
  engine::TextureCache::getInstance()->reloadAllTextures();
  engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
  director->setClearColor(engine::Color4F{0, 0, 0, 1});
  return false;
}
