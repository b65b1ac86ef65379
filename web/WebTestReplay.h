// WebTestReplay: a kept replay played in the page for the page's own tests, so a test can win a
// level in a fraction of a second of wall time and interrupt the save that follows.
//
// The replay's touches go in through WebApp's touch entries, the same path as a finger's; the
// clock, random sequence and record are fixed as the desktop window's --replay fixes them. The
// page runs many whole steps per animation frame while the run lasts, then the normal pacer again.
// The page hears of the run's end ("won" or "lost") through window.zbOnTestEvent, in the step
// whose save recorded it. Reachable only when the page was opened with its test flag.
#pragma once

#include <functional>
#include <memory>

#include "app/LevelRunner.h"

class ReplayPlayer;

namespace web {

class WebTestReplay {
 public:
  WebTestReplay(const LevelRunOptions& run, int stepsPerFrame);
  ~WebTestReplay();

  // Opens the replay's level.
  void start();
  int stepsPerFrame() const { return stepsPerFrame_; }
  // Before a step: the touches now due, made by `tap`.
  void beforeStep(const std::function<void()>& tap);
  // After a step: revives as the replay made them. False once the run has ended (the page was
  // told) or ran far past any level's length.
  bool afterStep();

 private:
  std::unique_ptr<ReplayPlayer> player_;
  bool hasRevives_ = false;
  int stepsPerFrame_ = 1;
  int steps_ = 0;
};

}  // namespace web
