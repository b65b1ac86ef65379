// Director: the one object that runs the game's frames.
//
// It holds the running scene, the scheduler, the action manager and the touch dispatcher, and
// steps one frame at a time (stepFrame), in this order:
//   1. dt × global time scale (0 while the director is paused)
//   2. the action manager updates every running action
//   3. the scheduler runs per-frame updates and interval callbacks, in the order scheduled
//   4. a pending scene replacement takes effect: the old scene exits, is cleaned up and released
//      (destroyed unless somebody else holds it); then the new scene enters
//   5. the running scene is visited into the render queue and the renderer draws it (a host may
//      skip the draw of a frame whose picture did not change, or of a catch-up step)
// A paused director advances no actions or schedules but still replaces scenes and draws.
// Once the running scene has asked to be replaced it takes no further touch or back key: a
// second tap handled before the replacement takes effect must not act on a screen being left.
// Host input arrives in view coordinates (origin top-left) and is turned into engine coordinates
// (origin bottom-left, y up) before dispatch. The frame clock (mainLoop) is the only place that
// reads the wall clock, and it steps whole frames through the FramePacer; tests call stepFrame
// with an explicit dt.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/DrawnPicture.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

class Scene;
class View;
class Layer;
class Node;

class Director {
 public:
  // Made and replaced by the engine's services object only.
  friend class Services;

  static Director* getInstance();

  void setWinSize(const Size& size) { winSize_ = size; }
  // Attaches the platform's drawing view; the window size becomes its frame size. Null until the
  // host's first surface, which is how a renderer start tells a first surface from a later one.
  void setView(View* view);
  View* getView() const { return view_; }
  const Size& getWinSize() const { return winSize_; }

  // The first scene enters at once; with a scene already running this is a replaceScene.
  void runWithScene(Ptr<Scene> scene);
  // Takes effect at the end of the current (or next) frame step; until then the running scene
  // gets no touch and no back key.
  void replaceScene(Ptr<Scene> scene);
  bool isReplacementPending() const { return hasNext_; }
  Scene* getRunningScene() const { return running_.get(); }

  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }

  // Stops the game: the running scene exits and is released at the end of the current frame step
  // (at once outside one); later frames do nothing.
  void end();
  bool isEnded() const { return ended_; }

  // How a stepped frame reaches the screen. Every frame is visited the same way whichever is
  // chosen, so nothing the game sees depends on it; only the renderer's work is spared.
  enum class Draw {
    Always,     // tests, tools, and a host whose buffer is not kept between swaps (a phone)
    IfChanged,  // only when the picture differs from the last one drawn (an idle menu is not)
    Never,      // a catch-up step of a slow machine: the frame after it is drawn instead
  };
  // Returns true when the frame was drawn: a windowed host swaps then, and only then.
  bool stepFrame(float dt, Draw draw);
  bool stepFrame(float dt) { return stepFrame(dt, Draw::Always); }
  // Whether the last visited frame's picture differs from the last one drawn; a host that
  // renders only when something changed asks this after stepping.
  bool isRedrawNeeded() const;
  // The next frame counts as changed: the surface lost what it showed (re-created, exposed).
  void invalidatePicture() { drawn_.forget(); }
  // Host time has passed: runs the whole frames of the frame interval now due (at most
  // FramePacer::kMaxCatchUpSteps after a stall) and returns how many ran. Frames always step by
  // the frame interval, so frame-counted scores are the same at any display rate; only the last
  // of them is drawn, so a slow machine drops draws, never steps.
  int advanceBy(double elapsedSeconds);
  // The render entry's frame loop: advanceBy(the wall-clock time since the previous call; the
  // first call runs one frame). When no frame is due yet (a display faster than the frame rate)
  // the current frame is drawn again unchanged, so the host never shows an empty buffer.
  void mainLoop();
  // Draws the running scene as it is: no time passes, nothing is counted.
  void drawFrame();

  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actionManager_; }
  TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }

  // Null restores the default renderer, which draws nothing.
  void setRenderer(std::shared_ptr<Renderer> renderer);
  Renderer* getRenderer() const { return renderer_.get(); }
  const RenderQueue& getRenderQueue() const { return renderQueue_; }
  void setClearColor(const Color4F& color) { clearColor_ = color; }
  const Color4F& getClearColor() const { return clearColor_; }

  unsigned getTotalFrames() const { return totalFrames_; }

  void handleTouchBegan(int id, const Vec2& viewPoint);
  void handleTouchMoved(int id, const Vec2& viewPoint);
  void handleTouchEnded(int id, const Vec2& viewPoint);
  void handleTouchCancelled(int id, const Vec2& viewPoint);
  Vec2 convertToEngine(const Vec2& viewPoint) const;
  // Hands the back key to every layer of the running scene that enabled it, in draw order.
  void handleBackKey();

  // Drops the scenes, every schedule, action and touch handler, and restores the defaults
  // (window 480 × 320, time scale 1, not paused, default renderer).
  void reset();

 private:
  Director();
  ~Director();
  void dropScenes();
  void applyPendingScene();
  void visitScene();
  bool drawVisited(Draw draw);
  void collectKeypadLayers(Node* node);

  Size winSize_{480, 320};
  View* view_ = nullptr;
  Ptr<Scene> running_;
  Ptr<Scene> next_;
  bool hasNext_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool endRequested_ = false;
  bool stepping_ = false;
  float timeScale_ = 1;
  double animationInterval_ = 1.0 / 60.0;
  unsigned totalFrames_ = 0;

  Scheduler scheduler_;
  ActionManager actionManager_;
  TouchDispatcher touchDispatcher_;
  std::shared_ptr<Renderer> defaultRenderer_;
  std::shared_ptr<Renderer> renderer_;
  RenderQueue renderQueue_;
  DrawnPicture drawn_;  // what the screen shows, when a host draws only changed frames
  Color4F clearColor_{0, 0, 0, 1};
  std::vector<Ptr<Layer>> keypadLayers_;

  FramePacer pacer_{1.0 / 60.0};
  std::chrono::steady_clock::time_point lastFrame_{};
  bool clockStarted_ = false;
};

}  // namespace engine
