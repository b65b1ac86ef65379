#include "web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"
#include "desktop/GameEntries.h"
#include "desktop/GameStart.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/InProcessHost.h"
#include "engine/render/GlRenderer.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayer.h"
#include "shell/PageUtils.h"
#include "web/WebAudioBackend.h"
#include "web/WebStorage.h"

namespace web {

using engine::Director;

namespace {
// Where the data file puts the game's resources (see web/CMakeLists.txt).
constexpr const char* kResourceRoot = "/assets";
constexpr const char* kStagedResources = "/resources";

// clang-format off
EM_JS(void, zb_page_started, (), { if (Module.zbStarted) Module.zbStarted(); });
EM_JS(void, zb_page_failed, (const char* why), { if (Module.zbFailed) Module.zbFailed(UTF8ToString(why)); });
// clang-format on

void runFrame() { WebApp::get().frame(emscripten_get_now() / 1000.0); }
}  // namespace

WebApp& WebApp::get() {
  static WebApp app;
  return app;
}

void WebApp::start(engine::Size view, int pixelWidth, int pixelHeight, int language) {
  view_ = view;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;

  // The desktop keeps its files in $XDG_DATA_HOME/zunbaro; the browser build keeps the same
  // layout (store, host record copy, leaderboard) under emscripten's home, copied to IndexedDB.
  const std::string dataDir = desktop::defaultDataDir(std::getenv);
  engine::Files::getInstance()->setWritablePath(dataDir);
  engine::Files::getInstance()->setResourceRoot(kResourceRoot);
  engine::Files::getInstance()->setSearchPaths({kStagedResources});
  engine::Audio::getInstance()->setBackend(std::make_shared<WebAudioBackend>());

  desktop::DesktopHost::Settings settings;
  settings.dataDir = dataDir;
  settings.language = language;
  settings.playerName = "Web Player";
  // A page cannot quit; the game's quit answer only stops the frames.
  host_ = std::make_unique<desktop::DesktopHost>(settings, desktop::DesktopHost::gameEntries([] {
    emscripten_cancel_main_loop();
  }));
  hostBackend_ = std::make_shared<engine::host::InProcessHost>();
  host_->registerWith(*hostBackend_);
  engine::host::setBackend(hostBackend_);

  storage_ = std::make_unique<WebStorage>(dataDir);
  storage_->load([this] { launch(); });
}

void WebApp::launch() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = true;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    zb_page_failed("no WebGL");
    return;
  }
  auto renderer = std::make_shared<engine::GlRenderer>();
  renderer->setTarget(0, pixelWidth_, pixelHeight_);
  renderer_ = renderer;
  Director::getInstance()->setRenderer(renderer_);
  if (!desktop::startGame(view_)) {
    zb_page_failed("the game did not launch");
    return;
  }
  launched_ = true;
  engine::logDebug("WebApp", "%gx%g view, %dx%d canvas", view_.width, view_.height, pixelWidth_, pixelHeight_);
  zb_page_started();
  emscripten_set_main_loop(runFrame, 0, false);
}

void WebApp::frame(double now) {
  if (!launched_) return;
  if (lastFrame_ < 0) lastFrame_ = now - pacer_.interval();
  pacer_.setInterval(Director::getInstance()->getAnimationInterval());
  const int due = background_ ? 0 : pacer_.advance(now - lastFrame_);
  lastFrame_ = now;
  for (int i = 0; i < due; ++i) {
    Director::getInstance()->stepFrame(static_cast<float>(pacer_.interval()));
    ++framesRun_;
  }
  storage_->poll();
}

void WebApp::touchBegan(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchBegan(id, p); }
void WebApp::touchMoved(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchMoved(id, p); }
void WebApp::touchEnded(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchEnded(id, p); }
void WebApp::touchCancelled(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchCancelled(id, p); }

void WebApp::backKey() {
  if (host_ && host_->handleBackKey()) return;  // a host dialog took it
  Director::getInstance()->handleBackKey();
}

void WebApp::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  engine::Application* app = engine::Application::getInstance();
  if (background) {
    if (app) app->applicationDidEnterBackground();
  } else {
    if (app) app->applicationWillEnterForeground();
    desktop::gameMusicResume();
    pacer_.reset();  // the time away is not caught up
  }
}

}  // namespace web

// --- the page's entries --------------------------------------------------------------------
extern "C" {
EMSCRIPTEN_KEEPALIVE void zb_web_start(float viewWidth, float viewHeight, int pixelWidth, int pixelHeight,
                                       int language) {
  web::WebApp::get().start(engine::Size(viewWidth, viewHeight), pixelWidth, pixelHeight, language);
}
// kind: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in view points (origin top-left).
EMSCRIPTEN_KEEPALIVE void zb_web_touch(int kind, int id, float x, float y) {
  web::WebApp& app = web::WebApp::get();
  if (!app.running()) return;
  const engine::Vec2 p(x, y);
  switch (kind) {
    case 0: app.touchBegan(id, p); break;
    case 1: app.touchMoved(id, p); break;
    case 2: app.touchEnded(id, p); break;
    default: app.touchCancelled(id, p); break;
  }
}
EMSCRIPTEN_KEEPALIVE void zb_web_back() {
  if (web::WebApp::get().running()) web::WebApp::get().backKey();
}
EMSCRIPTEN_KEEPALIVE void zb_web_background(int hidden) {
  if (web::WebApp::get().running()) web::WebApp::get().setBackground(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE int zb_web_frames() { return web::WebApp::get().framesRun(); }
// What the page's tests read back: the page showing (a level is not kept on the page stack, so
// it is told by its layer; -1 is the title, before any page) and a value of the record.
EMSCRIPTEN_KEEPALIVE int zb_web_page() {
  if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
    for (const auto& child : scene->getChildren())
      if (dynamic_cast<GameLayer*>(child.get())) return PAGE_GAME;
  }
  const auto& stack = PageUtils::pageStack();
  return stack.empty() ? -1 : stack.back();
}
EMSCRIPTEN_KEEPALIVE int zb_web_record_int(const char* key) {
  return engine::KeyValueStore::getInstance()->getIntegerForKey(key ? key : "");
}
}

// The page calls zb_web_start once it has measured the window.
int main() { return 0; }
