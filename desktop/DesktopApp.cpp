#include "desktop/DesktopApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/LevelReplay.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameEntries.h"
#include "desktop/GameStart.h"
#include "desktop/ResourceRoot.h"
#include "desktop/SystemLocale.h"
#include "desktop/WindowSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/host/InProcessHost.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/resources/BandedPngWriter.h"
#include "engine/resources/Files.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"

namespace desktop {

using engine::Director;

// The touch a replay makes; far from the ids SDL gives fingers and the mouse.
constexpr int kReplayTouchId = 1 << 20;

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() { shutDown(); }

namespace {
// When run() began, so a headless run can say how long its set-up took.
std::chrono::steady_clock::time_point gRunStarted;

// The user's cache directory for the driver's program binaries (beside Mesa's own shader
// cache); empty, and nothing kept, when there is no home to find it in.
std::string programCacheDirectory() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return std::string(cache) + "/zunbaro/programs";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/zunbaro/programs";
  return {};
}
}  // namespace

int DesktopApp::run() {
  gRunStarted = std::chrono::steady_clock::now();
  if (!setUp()) return 1;
  return options_.headless ? runHeadless() : runWindowed();
}

bool DesktopApp::setUp() {
  if (!engine::makeDirectories(options_.dataDir)) {
    std::fprintf(stderr, "zunbaro: cannot create the data directory %s\n", options_.dataDir.c_str());
    return false;
  }
  // Must come before anything opens the store: the store lives in the writable path.
  engine::Files::getInstance()->setWritablePath(options_.dataDir);

  const std::optional<ResourcePaths> resources =
      findResources(executablePath(""), options_.assetsDir);
  if (!resources) {
    if (!options_.assetsDir.empty()) {
      std::fprintf(stderr, "zunbaro: %s holds no game assets (no UISheet.plist)\n",
                   options_.assetsDir.c_str());
    } else {
      std::fprintf(stderr,
                   "zunbaro: the game's assets are not next to this binary "
                   "(../share/zunbaro/assets); point to them with --assets DIR\n");
    }
    return false;
  }
  engine::Files::getInstance()->setResourceRoot(resources->root);
  engine::Files::getInstance()->setSearchPaths(resources->searchPaths);

  // Headless runs are for machines nobody listens to: no sound device is opened at all (opening
  // and closing even SDL's dummy device costs a launch tens of milliseconds).
  if (options_.headless) {
    engine::Audio::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
  } else {
    std::string error;
    window_ = loadWindowSystem(error);
    if (!window_) {
      std::fprintf(stderr, "zunbaro: %s\n", error.c_str());
      return false;
    }
    engine::Audio::getInstance()->setBackend(window_->openSound());
  }

  DesktopHost::Settings settings;
  settings.dataDir = options_.dataDir;
  settings.language = options_.language >= 0 ? options_.language : languageFromLocale(std::getenv);
  settings.store = options_.store;
  host_ = std::make_unique<DesktopHost>(settings, DesktopHost::gameEntries([this] { quit(); }));
  hostBackend_ = std::make_shared<engine::host::InProcessHost>();
  host_->registerWith(*hostBackend_);
  engine::host::setBackend(hostBackend_);
  engine::logDebug("DesktopApp", "data %s, language %d", options_.dataDir.c_str(),
                   settings.language);
  return true;
}

bool DesktopApp::stepOneFrame(double interval, Director::Draw draw) {
  if (replay_) {
    // Through the same path as a finger, so a replay played with --record records itself.
    replay_->beforeFrame([this] {
      const engine::Vec2 middle(options_.windowSize.width / 2, options_.windowSize.height / 2);
      touchBegan(kReplayTouchId, middle);
      touchEnded(kReplayTouchId, middle);
    });
  }
  if (recorder_) recorder_->beforeFrame();
  const bool drawn = Director::getInstance()->stepFrame(static_cast<float>(interval), draw);
  if (replay_) replay_->afterFrame();
  if (recorder_) recorder_->afterFrame();
  ++framesRun_;
  if (options_.frames > 0 && framesRun_ >= options_.frames) quitRequested_ = true;
  return drawn;
}

int DesktopApp::runHeadless() {
  // Where a headless launch spends its time, for `ZB_LOG=1` and the launch benchmark.
  using Clock = std::chrono::steady_clock;
  Clock::time_point mark = gRunStarted;
  std::string phases;
  auto phase = [&](const char* name) {
    const Clock::time_point now = Clock::now();
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.1f ms", phases.empty() ? "" : ", ", name,
                  std::chrono::duration<double, std::milli>(now - mark).count());
    phases += part;
    mark = now;
  };

  phase("set-up");
  const int w = static_cast<int>(options_.windowSize.width);
  const int h = static_cast<int>(options_.windowSize.height);
  // The driver starts here (EGL and the context, then the framebuffer and the shaders: loaded
  // as the binaries an earlier run kept, compiled and kept when there are none), and the game
  // launches on a thread started once the context exists, beside the rest. A second thread
  // already running while EGL starts (the launch beside it, or the driver on a thread beside
  // the launch) made the process's exit some 9 ms slower in most runs on this machine, at any
  // load: the kernel's tear-down of the address space. One started after it does not.
  bool launched = false;
  const auto launchGame = [this, &launched] {
    // Pictures are decoded when first drawn, not when loaded: the launch loads every sheet of
    // the title and the menus, of which a headless run's first frames draw one or two, and the
    // rest would only be decoded, held and thrown away again.
    engine::TextureCache::getInstance()->setDecodesPixels(false);
    launched = startGame(options_.windowSize);
    // A first launch writes the whole record; its sync is paid here, beside the driver, and
    // the run's shut-down has nothing left to sync unless the run saves again.
    if (launched) engine::KeyValueStore::getInstance()->checkpoint();
  };
  std::thread launch;
  const auto startLaunch = [&] {
    try {
      launch = std::thread(launchGame);
    } catch (const std::system_error&) {
      launchGame();  // no thread to be had: the launch runs here
    }
  };
  renderer_ = engine::createHeadlessRenderer(w, h, programCacheDirectory(), startLaunch);
  phase("EGL context");
  if (launch.joinable()) launch.join();
  phase("launch");
  if (!renderer_) {
    std::fprintf(stderr, "zunbaro: no headless renderer (EGL with GL ES 2 is needed)\n");
    return 1;
  }
  Director::getInstance()->setRenderer(renderer_);
  if (!launched) {
    std::fprintf(stderr, "zunbaro: the game did not launch\n");
    return 1;
  }
  openStartLevel(options_.level, options_.challenge);
  // The offscreen framebuffer keeps the last drawn picture, so an unchanged frame is not drawn
  // again and the screenshot still shows the last frame.
  while (!quitRequested_ && !Director::getInstance()->isEnded()) {
    stepOneFrame(Director::getInstance()->getAnimationInterval(), Director::Draw::IfChanged);
  }
  phase("frames");
  engine::logDebug("DesktopApp", "textures: %.1f MB of pixels on the GPU, %.1f MB held in memory",
                   double(engine::TextureCache::getInstance()->pixelBytes()) / 1e6,
                   double(engine::TextureCache::getInstance()->residentBytes()) / 1e6);
  // The frame is read back here (the context is this thread's) and compressed and written on a
  // thread of its own while the game shuts down: the scene's exit and the record's last save
  // need neither the picture nor the driver, and the run is over when both are done.
  bool shot = true;
  if (!options_.screenshotPath.empty()) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const Clock::time_point readStart = Clock::now();
    shot = readScreenshot(width, height, rgba);
    const double readMs = std::chrono::duration<double, std::milli>(Clock::now() - readStart).count();
    phase("screenshot");
    ScreenshotWrite written;
    std::thread writer;
    if (shot) {
      writer = std::thread([&] { written = writeScreenshotFile(rgba, width, height); });
    }
    shutDownGame();
    if (writer.joinable()) writer.join();
    phase("shut-down");
    if (shot) reportScreenshot(written, width, height, readMs);
    shot = shot && written.ok;
  } else {
    phase("screenshot");
    shutDownGame();
    phase("shut-down");
  }
  // The driver is left to the process's exit (main ends a headless run without the C++ exit
  // path): tearing the context down costs milliseconds and saves nothing.
  engine::logDebug("DesktopApp", "headless run: %s", phases.c_str());
  return shot ? 0 : 1;
}

int DesktopApp::runWindowed() {
  std::string error;
  if (!window_->openWindow("Zunbaro", options_.windowSize, error)) {
    std::fprintf(stderr, "zunbaro: cannot open the window: %s\n", error.c_str());
    return 1;
  }
  renderer_ = window_->renderer();
  Director::getInstance()->setRenderer(renderer_);
  if (!startGame(options_.windowSize)) {
    std::fprintf(stderr, "zunbaro: the game did not launch\n");
    return 1;
  }
  openStartLevel(options_.level, options_.challenge);
  if (!options_.recordPath.empty()) recorder_ = std::make_unique<ReplayRecorder>(options_.recordPath);
  if (!options_.replayPath.empty()) {
    LevelRunOptions replay;
    std::string error;
    if (!LevelReplay::read(options_.replayPath, replay, error)) {
      std::fprintf(stderr, "zunbaro: %s\n", error.c_str());
      return 1;
    }
    replay_ = std::make_unique<ReplayPlayer>(replay);
    replay_->start();
  }

  window_->routeInputTo(*this, options_.windowSize);
  engine::FramePacer pacer(Director::getInstance()->getAnimationInterval());
  const double started = window_->now();
  double last = started;
  bool shot = true;

  while (!quitRequested_ && !Director::getInstance()->isEnded()) {
    // The window system may have thrown away what the window showed: draw the next frame.
    if (window_->pollEvents()) Director::getInstance()->invalidatePicture();
    if (quitRequested_) break;

    const double now = window_->now();
    pacer.setInterval(Director::getInstance()->getAnimationInterval());
    const int due = pacer.advance(now - last);
    last = now;
    int ran = 0;
    bool drawn = false;
    // Catch-up steps are not drawn: the last due frame shows where they led.
    for (; ran < due && !quitRequested_; ++ran)
      drawn = stepOneFrame(pacer.interval(),
                           ran + 1 < due ? Director::Draw::Never : Director::Draw::IfChanged);
    if (ran > 0) {
      if (quitRequested_ && !options_.screenshotPath.empty()) {
        // The frame is read back before the swap leaves the back buffer undefined, and the
        // back buffer holds it only if it was drawn.
        if (!drawn) Director::getInstance()->drawFrame();
        drawn = true;
        shot = writeScreenshot();
      }
      if (drawn) {
        window_->swap();
        ++framesSwapped_;
      }
    }
    // Sleep until the next step is due. Polling for it instead (events and the clock, over and
    // over) cost an idle window a tenth of a core; a step woken a few microseconds late is
    // still run in its turn, since the pacer keeps the time it owes.
    const double wait = pacer.timeUntilNextStep();
    if (wait > 0) window_->sleepSeconds(wait);
  }
  const double seconds = window_->now() - started;
  engine::logDebug("DesktopApp", "%d frames in %.3f s: %.2f a second, %d of them drawn",
                   framesRun_, seconds, seconds > 0 ? framesRun_ / seconds : 0.0, framesSwapped_);
  shutDown();
  return shot ? 0 : 1;
}

bool DesktopApp::writeScreenshot() {
  if (options_.screenshotPath.empty()) return true;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const auto start = std::chrono::steady_clock::now();
  if (!readScreenshot(width, height, rgba)) return false;
  const double readMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const ScreenshotWrite written = writeScreenshotFile(rgba, width, height);
  reportScreenshot(written, width, height, readMs);
  return written.ok;
}

bool DesktopApp::readScreenshot(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (renderer_ && renderer_->readPixels(width, height, rgba)) return true;
  std::fprintf(stderr, "zunbaro: could not write the screenshot %s\n", options_.screenshotPath.c_str());
  return false;
}

DesktopApp::ScreenshotWrite DesktopApp::writeScreenshotFile(const std::vector<uint8_t>& rgba,
                                                           int width, int height) const {
  ScreenshotWrite result;
  const auto start = std::chrono::steady_clock::now();
  // The pixels are premultiplied as the renderer blends them; the file holds straight alpha.
  result.ok = engine::writeBandedPng(options_.screenshotPath, rgba.data(), width, height,
                                     result.error);
  result.pngMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}

void DesktopApp::reportScreenshot(const ScreenshotWrite& write, int width, int height,
                                  double readMs) const {
  if (!write.ok) {
    engine::logWarning("DesktopApp", "cannot write %s: %s", options_.screenshotPath.c_str(),
                       write.error.c_str());
    std::fprintf(stderr, "zunbaro: could not write the screenshot %s\n",
                 options_.screenshotPath.c_str());
    return;
  }
  engine::logDebug("DesktopApp", "%dx%d frame %d to %s (read %.1f ms, PNG %.1f ms)", width, height,
                   framesRun_, options_.screenshotPath.c_str(), readMs, write.pngMs);
}

void DesktopApp::shutDown() {
  shutDownGame();
  releaseDriver();
}

void DesktopApp::shutDownGame() {
  if (gameShutDown_) return;
  gameShutDown_ = true;
  if (recorder_) recorder_->finish();
  // The running scene exits first: whatever it saves on the way out reaches the store.
  Director::getInstance()->end();
  // Answers still waiting for a frame would reach a game that is gone.
  host_.reset();
  engine::KeyValueStore::destroyInstance();  // commits and closes the record
  engine::host::setBackend(nullptr);
  hostBackend_.reset();
  engine::Audio::getInstance()->setBackend(nullptr);
}

void DesktopApp::releaseDriver() {
  if (driverReleased_) return;
  driverReleased_ = true;
  Director::getInstance()->setRenderer(nullptr);
  renderer_.reset();
  if (window_) window_->close();
}

// --- input -------------------------------------------------------------------------------

void DesktopApp::touchBegan(int id, const engine::Vec2& p) {
  if (recorder_) recorder_->beforeTouch();
  Director::getInstance()->handleTouchBegan(id, p);
  if (recorder_) recorder_->afterTouch();
}
void DesktopApp::touchMoved(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchMoved(id, p); }
void DesktopApp::touchEnded(int id, const engine::Vec2& p) { Director::getInstance()->handleTouchEnded(id, p); }
void DesktopApp::touchCancelled(int id, const engine::Vec2& p) {
  Director::getInstance()->handleTouchCancelled(id, p);
}

void DesktopApp::backKey() {
  if (host_ && host_->handleBackKey()) return;  // a host dialog took it
  Director::getInstance()->handleBackKey();
}

void DesktopApp::enterBackground() {
  if (engine::Application* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

void DesktopApp::enterForeground() {
  if (engine::Application* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
  // The phone's activity resumes the music through its own entry once it is back.
  gameMusicResume();
}

void DesktopApp::quit() { quitRequested_ = true; }

}  // namespace desktop
