// WebApp: the game in a browser page — WebGL 1 on the page's canvas, the desktop host's answers,
// the record in IndexedDB, sound through Web Audio, and frames on requestAnimationFrame.
//
// The page (index.html) measures the window and hands the view size in points and the canvas's
// pixel size to start(); its touch, mouse and key handlers call the extern "C" entries in
// WebApp.cpp. Frames: every animation frame adds the real time since the last one to the same
// engine::FramePacer as the desktop's, and runs the whole 1/60 s steps that are due, so a 120 Hz
// display still runs 60 steps a second.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/FramePacer.h"

namespace engine {
class Renderer;
namespace host {
class InProcessHost;
}
}  // namespace engine

namespace desktop {
class DesktopHost;
}

namespace web {

class WebStorage;
class WebTestReplay;

class WebApp {
 public:
  static WebApp& get();

  // Sets up files, sound and host, then reads the stored record and launches the game.
  void start(engine::Size view, int pixelWidth, int pixelHeight, int language);
  void frame(double nowSeconds);

  void touchBegan(int id, const engine::Vec2& p);
  void touchMoved(int id, const engine::Vec2& p);
  void touchEnded(int id, const engine::Vec2& p);
  void touchCancelled(int id, const engine::Vec2& p);
  void backKey();
  void setBackground(bool background);

  bool running() const { return launched_; }
  int framesRun() const { return framesRun_; }
  const WebStorage* storage() const { return storage_.get(); }

  // For the page's tests only: the page turns them on before start() when its test flag is set;
  // without it playReplay() refuses. A replay plays through the same touch path as a finger,
  // `stepsPerFrame` whole steps every animation frame (faster than real time) until its run ends.
  void enableTestHooks() { testHooks_ = true; }
  bool playReplay(const std::string& text, int stepsPerFrame, std::string& error);
  // The replay's undrawn steps with the player placed: their mean cost (0 before any).
  double testStepMicroseconds() const { return testSteps_ ? 1000 * testStepMs_ / testSteps_ : 0; }

 private:
  void launch();
  // One whole frame step; only the last step of an animation frame is drawn.
  void step(bool draw);

  engine::Size view_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  std::unique_ptr<WebStorage> storage_;
  std::shared_ptr<engine::host::InProcessHost> hostBackend_;
  std::unique_ptr<desktop::DesktopHost> host_;
  std::shared_ptr<engine::Renderer> renderer_;
  engine::FramePacer pacer_{1.0 / 60};
  double lastFrame_ = -1;
  bool launched_ = false;
  bool background_ = false;
  int framesRun_ = 0;
  bool testHooks_ = false;
  std::unique_ptr<WebTestReplay> testReplay_;
  double testStepMs_ = 0;
  long testSteps_ = 0;
};

}  // namespace web
