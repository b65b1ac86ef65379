#include "engine/core/Director.h"

#include "engine/base/Log.h"
#include "engine/core/Services.h"
#include "engine/core/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Popup.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Until a real renderer is set, frames are visited but nothing is drawn.
class NoRenderer final : public Renderer {
 public:
  void render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) override {
    (void)queue, (void)viewSize, (void)clear;
  }
  RenderStats lastFrameStats() const override { return {}; }
};

constexpr Size kDefaultWinSize{480, 320};

}  // namespace

Director* Director::getInstance() { return &Services::current().director; }

Director::Director()
    : defaultRenderer_(std::make_shared<NoRenderer>()), renderer_(defaultRenderer_) {}

Director::~Director() = default;

void Director::runWithScene(Ptr<Scene> scene) {
  if (!scene) return;
  if (running_ || hasNext_) {
    logWarning("Director", "a scene is already running; replacing it");
    replaceScene(scene);
    return;
  }
  running_ = scene;
  scene->onEnter();
}

void Director::replaceScene(Ptr<Scene> scene) {
  if (!scene) return;
  // A later request in the same frame wins; the earlier one never enters.
  next_ = scene;
  hasNext_ = true;
  touchDispatcher_.setRefusing(true);
}

void Director::applyPendingScene() {
  if (!hasNext_) return;
  Ptr<Scene> next = std::move(next_);
  hasNext_ = false;
  touchDispatcher_.setRefusing(false);
  if (next == running_) return;
  Ptr<Scene> old = std::move(running_);
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old.reset();  // destroyed here unless somebody else holds it
  }
  running_ = next;
  next->onEnter();
}

void Director::pause() { paused_ = true; }

void Director::resume() {
  paused_ = false;
  clockStarted_ = false;  // the time spent paused is not one long frame
}

void Director::end() {
  ended_ = true;
  if (stepping_) {
    endRequested_ = true;
  } else {
    dropScenes();
  }
}

void Director::dropScenes() {
  next_.reset();
  hasNext_ = false;
  touchDispatcher_.setRefusing(false);
  Ptr<Scene> old = std::move(running_);
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
}

bool Director::stepFrame(float dt, Draw draw) {
  if (ended_ || stepping_) return false;
  stepping_ = true;
  const float scaled = paused_ ? 0.0f : dt * timeScale_;
  if (!paused_) {
    actionManager_.update(scaled);
    scheduler_.update(scaled);
  }
  applyPendingScene();

  visitScene();
  const bool drawn = drawVisited(draw);
  ++totalFrames_;
  stepping_ = false;

  if (endRequested_) {
    endRequested_ = false;
    dropScenes();
  }
  return drawn;
}

int Director::advanceBy(double elapsedSeconds) {
  pacer_.setInterval(animationInterval_);
  const int due = pacer_.advance(elapsedSeconds);
  int ran = 0;
  for (; ran < due && !ended_; ++ran)
    stepFrame(static_cast<float>(animationInterval_), ran + 1 < due ? Draw::Never : Draw::Always);
  return ran;
}

void Director::mainLoop() {
  const auto now = std::chrono::steady_clock::now();
  int ran = 0;
  if (!clockStarted_) {
    clockStarted_ = true;
    stepFrame(static_cast<float>(animationInterval_));
    ran = 1;
  } else {
    ran = advanceBy(std::chrono::duration<double>(now - lastFrame_).count());
  }
  lastFrame_ = now;
  if (ran == 0) drawFrame();
}

void Director::drawFrame() {
  if (ended_ || stepping_) return;
  visitScene();
  drawVisited(Draw::Always);
}

void Director::visitScene() {
  renderQueue_.clear();
  if (running_) running_->visit(renderQueue_, AffineTransform::identity(), 255);
}

bool Director::drawVisited(Draw draw) {
  switch (draw) {
    case Draw::Never:
      return false;  // the screen keeps the picture it has, and drawn_ still describes it
    case Draw::IfChanged:
      if (drawn_.sameAs(renderQueue_, winSize_, clearColor_)) return false;
      renderer_->render(renderQueue_, winSize_, clearColor_);
      drawn_.remember(renderQueue_, winSize_, clearColor_);
      return true;
    case Draw::Always:
      renderer_->render(renderQueue_, winSize_, clearColor_);
      // Remembering costs a copy a frame that tests and tools do not need; forgetting keeps a
      // later IfChanged frame from trusting an older picture.
      drawn_.forget();
      return true;
  }
  return false;
}

bool Director::isRedrawNeeded() const {
  return !drawn_.sameAs(renderQueue_, winSize_, clearColor_);
}

void Director::setRenderer(std::shared_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : defaultRenderer_;
  drawn_.forget();
}

Vec2 Director::convertToEngine(const Vec2& viewPoint) const {
  return {viewPoint.x, winSize_.height - viewPoint.y};
}

void Director::handleTouchBegan(int id, const Vec2& viewPoint) {
  if (!ended_) touchDispatcher_.touchBegan(id, convertToEngine(viewPoint));
}

void Director::handleTouchMoved(int id, const Vec2& viewPoint) {
  if (!ended_) touchDispatcher_.touchMoved(id, convertToEngine(viewPoint));
}

void Director::handleTouchEnded(int id, const Vec2& viewPoint) {
  if (!ended_) touchDispatcher_.touchEnded(id, convertToEngine(viewPoint));
}

void Director::handleTouchCancelled(int id, const Vec2& viewPoint) {
  if (!ended_) touchDispatcher_.touchCancelled(id, convertToEngine(viewPoint));
}

void Director::collectKeypadLayers(Node* node) {
  if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled())
    keypadLayers_.emplace_back(layer);
  node->sortAllChildren();
  for (const Ptr<Node>& child : node->getChildren()) collectKeypadLayers(child.get());
}

void Director::handleBackKey() {
  // Not re-entered from a handler, and not for a scene that is being left.
  if (!running_ || ended_ || hasNext_ || !keypadLayers_.empty()) return;
  collectKeypadLayers(running_.get());
  // An open popup is modal: the topmost one showing takes the key and nothing beneath sees it.
  for (auto it = keypadLayers_.rbegin(); it != keypadLayers_.rend(); ++it) {
    if (auto* popup = dynamic_cast<Popup*>(it->get()); popup && popup->isShowing()) {
      Ptr<Layer> top = *it;
      keypadLayers_.assign(1, top);
      break;
    }
  }
  // The layers are held for the walk: a handler may remove itself or others, or replace the
  // scene; a layer that has left the scene or turned the key off by its turn is skipped.
  for (const Ptr<Layer>& layer : keypadLayers_)
    if (!hasNext_ && layer->isRunning() && layer->isKeypadEnabled() && layer->getScene() == running_.get())
      layer->keyBackClicked();
  std::vector<Ptr<Layer>> held;
  held.swap(keypadLayers_);
}

void Director::setView(View* view) {
  view_ = view;
  if (view_) winSize_ = view_->getFrameSize();
}

void Director::reset() {
  dropScenes();
  actionManager_.removeAllActions();
  scheduler_.unscheduleAll();
  touchDispatcher_.removeAllDelegates();
  touchDispatcher_.forgetTouches();
  winSize_ = kDefaultWinSize;
  view_ = nullptr;
  paused_ = false;
  ended_ = false;
  endRequested_ = false;
  timeScale_ = 1;
  animationInterval_ = 1.0 / 60.0;
  totalFrames_ = 0;
  renderer_ = defaultRenderer_;
  renderQueue_.clear();
  drawn_.forget();
  clearColor_ = Color4F{0, 0, 0, 1};
  clockStarted_ = false;
  pacer_.reset();
}

}  // namespace engine
