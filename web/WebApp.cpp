#include "web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
#include "app/LevelReplay.h"
#include "app/LevelReplayDriver.h"
#include "gameplay/Player.h"
#include "menus/MainLayer.h"
#include "shell/PageUtils.h"
#include "web/WebAudioBackend.h"
#include "web/WebStorage.h"
#include "web/WebTestReplay.h"

namespace web {

using engine::Director;

namespace {
// Where the data file puts the game's resources (see web/CMakeLists.txt).
constexpr const char* kResourceRoot = "/assets";
constexpr const char* kStagedResources = "/resources";
// The touch a test's replay makes; far from the ids the page gives the mouse and fingers.
constexpr int kReplayTouchId = 1 << 20;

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
  int due = background_ ? 0 : pacer_.advance(now - lastFrame_);
  lastFrame_ = now;
  if (testReplay_ && !background_) due = testReplay_->stepsPerFrame();
  // A replayed run's undrawn steps are timed together (the browser's clock is coarse), once the
  // player is placed: the page's own figure of a level frame's cost.
  const GameLayer* layer = testReplay_ ? runningGameLayer() : nullptr;
  const bool timed = layer && layer->isTouchEnabled() && !layer->hasRunEnded();
  const double begin = emscripten_get_now();
  for (int i = 0; i < due; ++i) {
    const bool replaying = testReplay_ != nullptr;
    if (timed && i + 1 == due) {
      testStepMs_ += emscripten_get_now() - begin;
      testSteps_ += i;
    }
    step(i + 1 == due);
    if (replaying && !testReplay_) break;  // the run ended: real time again from here
  }
  storage_->poll();
}

void WebApp::step(bool draw) {
  if (testReplay_) {
    testReplay_->beforeStep([this] {
      const engine::Vec2 middle(view_.width / 2, view_.height / 2);
      touchBegan(kReplayTouchId, middle);
      touchEnded(kReplayTouchId, middle);
    });
  }
  Director::getInstance()->stepFrame(static_cast<float>(pacer_.interval()),
                                     draw ? Director::Draw::Always : Director::Draw::Never);
  ++framesRun_;
  if (testReplay_ && !testReplay_->afterStep()) testReplay_.reset();
}

bool WebApp::playReplay(const std::string& text, int stepsPerFrame, std::string& error) {
  if (!testHooks_) {
    error = "the page was not opened for tests";
    return false;
  }
  if (!launched_) {
    error = "the game has not launched";
    return false;
  }
  LevelRunOptions run;
  if (!LevelReplay::fromText(text, run, error)) return false;
  testStepMs_ = 0;
  testSteps_ = 0;
  testReplay_ = std::make_unique<WebTestReplay>(run, stepsPerFrame);
  testReplay_->start();
  return true;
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
namespace {
// What the page's input did, for its tests: one tap must be one touch, and a touch in a level a
// jump (a jump changes the player's mode or vertical speed at once, as the replay recorder sees).
int gTouchesBegan = 0;
int gJumps = 0;
void touchBeganCounted(web::WebApp& app, int id, const engine::Vec2& p) {
  ++gTouchesBegan;
  const Player* player = Player::getInstance();
  const int mode = player ? player->getMode() : 0;
  const float speed = player ? player->getVerticalSpeed() : 0;
  app.touchBegan(id, p);
  player = Player::getInstance();
  if (player && (player->getMode() != mode || player->getVerticalSpeed() != speed)) ++gJumps;
}
}  // namespace
EMSCRIPTEN_KEEPALIVE void zb_web_touch(int kind, int id, float x, float y) {
  web::WebApp& app = web::WebApp::get();
  if (!app.running()) return;
  const engine::Vec2 p(x, y);
  switch (kind) {
    case 0: touchBeganCounted(app, id, p); break;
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
// The last test replay's mean cost of a timed step, in microseconds (0: none timed).
EMSCRIPTEN_KEEPALIVE double zb_web_test_step_us() { return web::WebApp::get().testStepMicroseconds(); }
EMSCRIPTEN_KEEPALIVE int zb_web_storage_settled() {
  const web::WebStorage* storage = web::WebApp::get().storage();
  return storage && storage->settled() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int zb_web_touches_began() { return gTouchesBegan; }
EMSCRIPTEN_KEEPALIVE int zb_web_touch_jumps() { return gJumps; }
// The running level's own clock in seconds (it starts once the start title has gone), or -1.
EMSCRIPTEN_KEEPALIVE float zb_web_level_seconds() {
  const GameLayer* layer = runningGameLayer();
  return layer ? layer->getElapsed() : -1;
}
// The page calls this before zb_web_start only when it was opened with its test flag.
EMSCRIPTEN_KEEPALIVE void zb_web_enable_test_hooks() { web::WebApp::get().enableTestHooks(); }
// Plays a replay's text (see WebTestReplay); 0 when it started, else -1 with the reason logged.
EMSCRIPTEN_KEEPALIVE int zb_web_test_play_replay(const char* text, int stepsPerFrame) {
  std::string error;
  if (!web::WebApp::get().playReplay(text ? text : "", stepsPerFrame, error)) {
    engine::logWarning("WebApp", "the test's replay was not played: %s", error.c_str());
    return -1;
  }
  return 0;
}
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
// Whether the title screen (with its splash first) is the running one.
EMSCRIPTEN_KEEPALIVE int zb_web_on_title() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || !PageUtils::pageStack().empty()) return 0;
  for (const auto& child : scene->getChildren())
    if (dynamic_cast<MainLayer*>(child.get())) return 1;
  return 0;
}
EMSCRIPTEN_KEEPALIVE int zb_web_record_int(const char* key) {
  return engine::KeyValueStore::getInstance()->getIntegerForKey(key ? key : "");
}
EMSCRIPTEN_KEEPALIVE const char* zb_web_record_text(const char* key) {
  static std::string value;
  value = engine::KeyValueStore::getInstance()->getStringForKey(key ? key : "");
  return value.c_str();
}
// How many files of the data directory the store set aside (".corrupt-N", ".unsaved-N").
EMSCRIPTEN_KEEPALIVE int zb_web_set_aside_files() {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(desktop::defaultDataDir(std::getenv), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos || name.find(".unsaved-") != std::string::npos) ++n;
  }
  return n;
}
}

// The page calls zb_web_start once it has measured the window.
int main() { return 0; }
