// FramePacer: turns host time into a whole number of fixed frame steps; the one frame clock of
// every host (the desktop loop, the Android render entry through Director::mainLoop, the JVM test
// through Director::advanceBy).
//
// The game counts frames (the score, item timers), so every step advances the director by exactly
// one frame interval, whatever the display's refresh rate: a 90, 120 or 144 Hz display still sees
// 60 steps a second, a slow machine catches up a few steps at once. A backlog beyond
// kMaxCatchUpSteps (a stall, a debugger break, the app in the background) is dropped rather than
// replayed in a burst.
#pragma once

namespace engine {

class FramePacer {
 public:
  static constexpr int kMaxCatchUpSteps = 4;

  explicit FramePacer(double intervalSeconds) : interval_(intervalSeconds) {}

  void setInterval(double intervalSeconds) { interval_ = intervalSeconds; }
  double interval() const { return interval_; }

  // Adds the real time since the last call; returns how many steps to run now.
  int advance(double elapsedSeconds);

  // Real time left until the next step is due (0 when one is due now).
  double timeUntilNextStep() const;
  // Forgets the backlog (a new clock).
  void reset() { backlog_ = 0; }

 private:
  double interval_;
  double backlog_ = 0;
};

}  // namespace engine
