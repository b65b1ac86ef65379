// LevelReplayDriver: replays in a live game — recording the runs a person plays, and playing a
// replay back — for the desktop window and the level runner.
//
// ReplayRecorder watches the level scene: a touch that made the player jump is written down with
// its play frame, and so is an item spent (its effect started between two frames); the record's items and upgrades and the random
// sequence are taken when the level opens, and a revive from the lost panel carries the run on
// into the revived level. Each run's replay is written when the run ends (again after a revive)
// and when it is left (the first run to the given file, later ones to FILE-2, FILE-3, ... before
// the extension). Touches that did nothing (a button, a jump the chain does not allow) are left
// out, so playing the replay back touches exactly where a jump was made.
//
// ReplaySchedule plays a replay's events into a running level: the touches and item uses due
// before each frame, and after a frame the revive of a lost run, waiting as long as the lost
// panel was up. LevelRun (headless) and ReplayPlayer (the window) both use it, so a replay plays
// the same in both.
//
// ReplayPlayer opens the replay's level with the calendar clock, random sequence and record the
// replay gives, and touches the middle of the screen when each touch is due.
#pragma once

#include <functional>
#include <string>

#include "app/LevelRunner.h"

class GameLayer;

class ReplaySchedule {
 public:
  explicit ReplaySchedule(LevelRunOptions run = {}) : run_(std::move(run)) {}

  // Sets the record's items and upgrades (and hearts enough for the revives) and the random
  // sequence as the replay holds them: just before the level is built.
  static void prepareRecord(const LevelRunOptions& run);

  // Before a frame, with the level layer now running (or null): makes the touches and item uses
  // that are due. `touch` touches the level.
  void beforeFrame(GameLayer* layer, const std::function<void()>& touch);
  // After a frame: picks up a revived level, and revives a lost run when the replay did. True
  // while a lost run waits for its revive (so the run is not over yet).
  bool afterFrame(GameLayer* layer);
  // Play frames so far, counted on across revives.
  int playFrames(const GameLayer* layer) const;
  // A revive was pressed and its level has not taken over yet.
  bool revivePending() const { return revivePending_; }

 private:
  void adopt(GameLayer* layer);

  LevelRunOptions run_;
  const GameLayer* layer_ = nullptr;
  size_t nextTouch_ = 0;
  size_t nextTouchFrame_ = 0;
  size_t nextUse_ = 0;
  size_t nextRevive_ = 0;
  int playOffset_ = 0;  // play frames of the attempts before the running one
  int framesSinceEnd_ = -1;
  bool revivePending_ = false;
};

class ReplayRecorder {
 public:
  explicit ReplayRecorder(std::string path) : path_(std::move(path)) {}
  // Around every touch that begins (the director handles it in between).
  void beforeTouch();
  void afterTouch();
  // Before every frame, after the touches: notices the items spent since the last frame (by a
  // button, or by a replay being played).
  void beforeFrame();
  // After every frame: notices a new run, a revive and the end of a run.
  void afterFrame();
  // Writes the run still open (at quit).
  void finish();
  int runsWritten() const { return written_; }

 private:
  void write();
  std::string pathOf(int run) const;

  std::string path_;
  const GameLayer* layer_ = nullptr;
  LevelRunOptions run_;
  bool open_ = false;
  bool changed_ = false;  // since the run was last written
  int written_ = 0;       // runs written at least once
  bool runWritten_ = false;
  // The level as the last frame left it (the layer may be gone by the next).
  int playOffset_ = 0;
  int lastPlayFrames_ = 0;
  int lastLevel_ = -1;
  bool lastLost_ = false;
  int framesSinceEnd_ = -1;
  // Before the touch now being handled.
  int modeBefore_ = 0;
  float speedBefore_ = 0;
  int frameBefore_ = 0;
  // The item effects running after the last frame.
  int itemCountersAfterFrame_[3] = {-1, -1, -1};
};

class ReplayPlayer {
 public:
  explicit ReplayPlayer(LevelRunOptions run) : run_(run), schedule_(std::move(run)) {}
  // Fixes the clock, the random sequence and the record for the replay and opens the level.
  void start();
  // Before every frame: `tap` touches the middle of the screen when a touch is due.
  void beforeFrame(const std::function<void()>& tap);
  // After every frame: the revives.
  void afterFrame();

 private:
  LevelRunOptions run_;
  ReplaySchedule schedule_;
};

// The level scene's layer in the running scene, or null.
GameLayer* runningGameLayer();
