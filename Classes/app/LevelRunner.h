// LevelRunner: plays one level with the real game code, headless, from a fresh record, and
// reports how the run ended.
//
// A run is the level scene fed whole frames of 1/60 s, with a touch at each of the given level
// times. Level time is the level's own clock (GameLayer's elapsed): it starts when the start
// title has gone, and the player is placed 0.5 s later, so a touch before 0.5 s is ignored as it
// is in the game. The calendar clock is fixed from the seed, which also seeds the game's random
// generator through it (the challenge lists, the shop offers), so the same level, touches and
// seed give the same run every time.
//
// Two ways in:
//   - LevelRunner::run(options): makes its own headless harness (null renderer) and a fresh
//     record, plays the run, and tears everything down again. The level tools and the bot use it.
//   - LevelRun: the same run step by step inside a harness the caller owns (tests, a bot that
//     looks at the level between frames): prepare(), then step() until it returns false.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "gameplay/GameLayer.h"

namespace engine {
class Harness;
}

// An item spent during a run: item 1-3 (slow motion, cure, shield), before the given play frame.
struct LevelRunItemUse {
  int item = 0;
  int frame = 0;
  bool operator==(const LevelRunItemUse&) const = default;
};

// A revive from the lost panel: the play frame at which the run was lost, and how many frames the
// panel was up before the revive button was pressed.
struct LevelRunRevive {
  int lostAt = 0;
  int waited = 0;
  bool operator==(const LevelRunRevive&) const = default;
};

// The record's items and upgrades at the start of a run.
struct LevelRunRecord {
  static constexpr int kMaxUpgrade = 3;
  int items[3] = {0, 0, 0};  // slow motion, cure, shield
  int jumpUpgrade = 0;
  int heartUpgrade = 0;
  bool operator==(const LevelRunRecord&) const = default;
};

struct LevelRunOptions {
  int level = 0;
  bool challenge = false;
  uint32_t seed = 1;
  // Level times of the touches, in seconds, in non-decreasing order.
  std::vector<float> touches;
  // Touches by play frame (GameLayer::getPlayFrames, counted on across revives): each is made
  // before the frame that number of play frames in. Non-decreasing. Exact where level time is
  // not: slow motion and the revive replay change how much level time a frame is.
  std::vector<int> touchFrames;
  // Items spent, by play frame, non-decreasing.
  std::vector<LevelRunItemUse> itemUses;
  // Revives, in the order they were made.
  std::vector<LevelRunRevive> revives;
  // The record's items and upgrades at the start; none: a fresh record's.
  std::optional<LevelRunRecord> record;
  // The random sequence's state when the level is built (ParseUtils::randomState); none: the
  // one the seed's clock gives.
  std::optional<uint32_t> randomState;
  // A run still going after this much level time is stopped and reported unfinished.
  float maxSeconds = 600;

  // What a replay file holds (everything above but the time limit), back to a fresh run's.
  void clearRun();

  // The window the level is played in, in points; not part of the run, which is the same on
  // every size (only the picture is scaled).
  engine::Size window{480, 320};

  // Where the level clock starts, in seconds: 0 in the game. A level editor plays from a point
  // of the course with the level clock there; never part of a replay.
  float startSeconds = 0;
};

struct LevelRunResult {
  static constexpr int kLost = -1;
  static constexpr int kUnfinished = -2;
  static constexpr int kNotOpened = -3;

  bool won = false;
  // The level-end result (0, 1 or 2) of a won run; kLost, kUnfinished or kNotOpened otherwise.
  int result = kNotOpened;
  int score = 0;
  int suns = 0;
  int hearts = 0;  // heart pick-ups (cures) in the run
  int hits = 0;    // hits that cost a hit point
  float elapsed = 0;
  int frames = 0;

  // One line: {"won":true,"result":0,"score":...,"suns":...,"hearts":...,"hits":...,
  // "elapsed":12.350,"frames":...}; elapsed with three decimals.
  std::string toJson() const;
};

// The run step by step inside the caller's harness.
class ReplaySchedule;

class LevelRun {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // From the scene's entry to the level clock's start: the start title.
  static constexpr float kStartSeconds = 1.3f;

  LevelRun(engine::Harness& harness, LevelRunOptions options);
  ~LevelRun();

  // Resets the game's process-wide state (a fresh record on the harness's store, the level
  // scene's statics, the player, the page history), fixes the calendar clock from the seed and
  // opens the level. False when the level cannot be opened (see the log).
  bool prepare();
  // One frame: the touches now due, then the frame. False once the run has ended (or ran out of
  // time), true while it goes on.
  bool step();
  // prepare() and step() until the end.
  LevelRunResult play();

  // The level scene's layer while it runs (null before prepare or when it did not open).
  GameLayer* layer() const;
  // A touch now, besides the scheduled ones (a bot deciding as it goes).
  void touch();
  int frames() const { return frames_; }
  // Touches made so far, scheduled or not.
  int touches() const { return touchesMade_; }
  // Play frames so far, counted on across revives (the clock of touchFrames and itemUses).
  int playFrames() const;
  LevelRunResult result() const;
  // How a run stands in `layer` after `frames` frames (a run driven by hand in a test).
  static LevelRunResult resultOf(const GameLayer* layer, int frames);

  // The calendar time a run with this seed believes it is: a fixed day, one second later per
  // seed step. Inline, so a replay played in the window (which ships without the runner) sets
  // the same clock.
  static constexpr std::time_t kRunEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
  static std::time_t clockForSeed(uint32_t seed) { return kRunEpoch + std::time_t(seed); }

 private:
  engine::Harness& harness_;
  LevelRunOptions options_;
  engine::WeakPtr<GameLayer> layer_;
  std::unique_ptr<ReplaySchedule> schedule_;
  int layerFrames_ = 0;  // frames since the running attempt's layer took over
  int frames_ = 0;
  int touchesMade_ = 0;
  bool opened_ = false;
  bool finished_ = false;
};

class LevelRunner {
 public:
  LevelRunner() = delete;

  // One whole run in a harness of its own. No other harness may be alive.
  static LevelRunResult run(const LevelRunOptions& options);

  // The command line after the level word: N [--challenge] [--seed S] [--touches T1,T2,...]
  // [--max-seconds M] [--size WxH], or --replay FILE [--headless] [--max-seconds M] [--size WxH]
  // (the file holds the run, so the options that give a run are refused beside it). False with a
  // one-line reason when the arguments are wrong or the replay cannot be read.
  static bool parseArguments(const std::vector<std::string>& args, LevelRunOptions& options,
                             std::string& error);
  // "WxH": whole points, each side 1 to kMaxWindowSide. False with a one-line reason otherwise.
  static constexpr int kMaxWindowSide = 8192;
  static bool parseSize(const std::string& text, engine::Size& out, std::string& error);
};
