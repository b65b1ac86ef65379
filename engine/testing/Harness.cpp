#include "engine/testing/Harness.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Services.h"
#include "engine/core/View.h"
#include "engine/host/Host.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {
std::string& defaultResourceRoot() {
  static std::string root;
  return root;
}
}  // namespace

void Harness::setDefaultResourceRoot(const std::string& root) { defaultResourceRoot() = root; }

Harness::Harness(HarnessOptions options)
    : options_(std::move(options)),
      storeDir_("zunbaro-harness", TempDirectory::Where::Memory),
      host_(std::make_shared<host::InProcessHost>()),
      audio_(std::make_shared<RecordingAudioBackend>()) {
  resetWorld();

  Director* director = Director::getInstance();
  director->setWinSize(options_.window);
  View::getShared()->setFrameSize(options_.window);

  Files* files = Files::getInstance();
  // The source tree's assets, then what the build staged beside them (the font).
  if (options_.resourceRoot.empty())
    options_.resourceRoot = defaultResourceRoot().empty() ? ZB_ASSETS_DIR : defaultResourceRoot();
  files->setResourceRoot(options_.resourceRoot);
  files->setSearchPaths({ZB_STAGED_DIR});
  files->setWritablePath(storeDir_.path());

  host::setBackend(host_);
  Audio::getInstance()->setBackgroundMusicVolume(1.0f);
  Audio::getInstance()->setEffectsVolume(1.0f);
  Audio::getInstance()->setBackend(audio_);
  audio_->clear();  // the volumes handed over on setBackend are not the game's calls

  if (options_.eglRenderer) {
    renderer_ = createHeadlessRenderer(static_cast<int>(std::lround(options_.window.width)),
                                       static_cast<int>(std::lround(options_.window.height)));
    eglActive_ = renderer_ != nullptr;
    if (!renderer_) logWarning("Harness", "no EGL renderer here; drawing with the null renderer");
  }
  if (!renderer_) renderer_ = std::make_shared<NullRenderer>();
  director->setRenderer(renderer_);
  // The null renderer draws no pixels: pictures are read for their sizes only (their pixels are
  // decoded only if a test asks for them), which is most of what a headless level run cost.
  TextureCache::getInstance()->setDecodesPixels(eglActive_);
}

Harness::~Harness() { resetWorld(); }

// Everything a run may have left in the process-wide services (the scene, the caches, the store,
// the host and audio backends, the search paths): the engine puts fresh ones in their place.
void Harness::resetWorld() { Services::reset(); }

void Harness::run(Ptr<Scene> scene) { Director::getInstance()->runWithScene(std::move(scene)); }

void Harness::step(float dt, int frames) {
  for (int i = 0; i < frames; ++i) Director::getInstance()->stepFrame(dt);
}

void Harness::advance(float seconds) {
  const float dt = 1.0f / 60.0f;
  const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  step(dt, frames);
}

Vec2 Harness::toView(const Vec2& enginePoint) const {
  return Vec2(enginePoint.x, options_.window.height - enginePoint.y);
}

void Harness::touchDown(const Vec2& point) {
  if (touching_) touchUp(point);  // one finger: a new touch ends the previous one
  ++touchId_;
  touching_ = true;
  Director::getInstance()->handleTouchBegan(touchId_, toView(point));
}

void Harness::touchMove(const Vec2& point) {
  if (!touching_) return;
  Director::getInstance()->handleTouchMoved(touchId_, toView(point));
}

void Harness::touchUp(const Vec2& point) {
  if (!touching_) return;
  touching_ = false;
  Director::getInstance()->handleTouchEnded(touchId_, toView(point));
}

void Harness::tap(const Vec2& point) {
  touchDown(point);
  touchUp(point);
}

void Harness::drag(const Vec2& from, const Vec2& to, int steps) {
  if (steps < 1) steps = 1;
  touchDown(from);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touchMove(Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    step();
  }
  touchUp(to);
}

void Harness::pressBack() { Director::getInstance()->handleBackKey(); }

Scene* Harness::runningScene() const { return Director::getInstance()->getRunningScene(); }

Node* Harness::find(const std::vector<int>& tagPath) const {
  Node* node = runningScene();
  for (int tag : tagPath) {
    if (!node) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

std::string Harness::labelText(const Node* node) {
  if (const auto* text = dynamic_cast<const TextLabel*>(node)) return text->getString();
  if (const auto* atlas = dynamic_cast<const AtlasLabel*>(node)) return atlas->getString();
  return {};
}

bool Harness::screenshot(const std::string& pngPath) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (!eglActive_ || !renderer_->readPixels(width, height, rgba)) {
    logWarning("Harness", "%s: no pixels to read (the harness needs the EGL renderer)",
               pngPath.c_str());
    return false;
  }
  // The framebuffer holds premultiplied colour, as the renderer blends.
  Image image;
  if (!image.initWithRawData(rgba.data(), width, height, true)) return false;
  return image.saveToPng(pngPath);
}

}  // namespace engine
