// DesktopApp: the desktop app's life — set up the data directory, sound and host, open the window
// (SDL2 with a GL ES 2 context) or the headless EGL target, start the game, run frames at the
// director's interval, and shut down with the record saved.
//
// Frames: a fixed-timestep loop; each step advances the director by exactly one frame interval
// and the display's refresh rate plays no part. Headless runs step as fast as they can, since no
// one watches, but still by one interval each. Only frames whose picture changed are drawn (and,
// in the window, swapped); of several steps due at once only the last is drawn, so a slow machine
// drops draws, never steps.
#pragma once

#include <memory>

#include "app/LevelReplayDriver.h"
#include "desktop/DesktopOptions.h"
#include "desktop/GameInput.h"
#include "desktop/WindowSystem.h"
#include "engine/core/Director.h"

namespace engine {
class Renderer;
namespace host {
class InProcessHost;
}
}  // namespace engine

namespace desktop {

class DesktopHost;

class DesktopApp : private GameInput {
 public:
  explicit DesktopApp(DesktopOptions options);
  ~DesktopApp() override;

  // The process's exit code.
  int run();

 private:
  bool setUp();
  int runHeadless();
  int runWindowed();
  // Returns true when the frame was drawn.
  bool stepOneFrame(double interval, engine::Director::Draw draw);
  bool writeScreenshot();
  // The frame on screen now, for a screenshot (before a swap leaves the back buffer undefined).
  bool readScreenshot(int& width, int& height, std::vector<uint8_t>& rgba);
  // Compresses and writes a read frame; no GL, no log line (it may run on a thread of its own).
  struct ScreenshotWrite {
    bool ok = false;
    std::string error;
    double pngMs = 0;
  };
  ScreenshotWrite writeScreenshotFile(const std::vector<uint8_t>& rgba, int width, int height) const;
  void reportScreenshot(const ScreenshotWrite& write, int width, int height, double readMs) const;
  // The game's end (scenes, host, the record) and then the driver's (renderer, window).
  void shutDown();
  void shutDownGame();
  void releaseDriver();

  // GameInput
  void touchBegan(int id, const engine::Vec2& viewPoint) override;
  void touchMoved(int id, const engine::Vec2& viewPoint) override;
  void touchEnded(int id, const engine::Vec2& viewPoint) override;
  void touchCancelled(int id, const engine::Vec2& viewPoint) override;
  void backKey() override;
  void enterBackground() override;
  void enterForeground() override;
  void quit() override;

  DesktopOptions options_;
  std::shared_ptr<engine::host::InProcessHost> hostBackend_;
  std::unique_ptr<DesktopHost> host_;
  std::shared_ptr<engine::Renderer> renderer_;
  std::unique_ptr<WindowSystem> window_;  // the window run only
  bool quitRequested_ = false;
  bool gameShutDown_ = false;
  bool driverReleased_ = false;
  int framesRun_ = 0;
  int framesSwapped_ = 0;  // of framesRun_, those the window drew and showed
  std::unique_ptr<ReplayRecorder> recorder_;  // --record
  std::unique_ptr<ReplayPlayer> replay_;      // --replay in the window
};

}  // namespace desktop
