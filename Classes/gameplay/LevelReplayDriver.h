// LevelReplayDriver: replays in a live game — recording the runs a person plays, and playing a
// replay back — for the desktop window.
//
// ReplayRecorder watches the level scene: a touch that made the player jump is written down with
// its level time, and each run's replay is written when the run ends or is left (the first to the
// given file, later ones to FILE-2, FILE-3, ... before the extension). Touches that did nothing
// (a button, a jump the chain does not allow) are left out, so playing the replay back touches
// exactly where a jump was made.
//
// ReplayPlayer opens the replay's level with the calendar clock and random generator the level
// runner would use for its seed, and touches the middle of the screen when each touch is due.
#pragma once

#include <functional>
#include <string>

#include "gameplay/LevelRunner.h"

class GameLayer;

class ReplayRecorder {
 public:
  explicit ReplayRecorder(std::string path) : path_(std::move(path)) {}
  // Around every touch that begins (the director handles it in between).
  void beforeTouch();
  void afterTouch();
  // After every frame: notices a new run and the end of one.
  void afterFrame();
  // Writes the run still open (at quit).
  void finish();
  int runsWritten() const { return written_; }

 private:
  void flush();
  std::string nextPath() const;

  std::string path_;
  const GameLayer* layer_ = nullptr;
  LevelRunOptions run_;
  bool open_ = false;
  int written_ = 0;
  int modeBefore_ = 0;
  float speedBefore_ = 0;
  float elapsedBefore_ = 0;
};

class ReplayPlayer {
 public:
  explicit ReplayPlayer(LevelRunOptions run) : run_(std::move(run)) {}
  // Fixes the clock and the random generator for the seed and opens the level.
  void start();
  // Before every frame: `tap` touches the middle of the screen when a touch is due.
  void beforeFrame(const std::function<void()>& tap);

 private:
  LevelRunOptions run_;
  size_t next_ = 0;
};

// The level scene's layer in the running scene, or null.
GameLayer* runningGameLayer();
