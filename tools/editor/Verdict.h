// Verdict: whether the level being edited can be won, worked out in the background.
//
// Each change hands the source text to a worker thread, which compiles it with the level
// compiler into a resource root of its own (the game's assets, with this level file in place of
// the kept one) and runs the prover (zb_edit_verdict) on it: the bot plans on the course model
// and proves on the real game. The challenge file is judged list by list on the course model
// (each list survivable without a hit from a fresh start): the bot's proof on the real game
// needs minutes of play per draw. A newer change stops a verdict in flight; the editor's frames
// only ever read the last answer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/editor/Subprocess.h"

namespace editor {

struct VerdictSetup {
  std::string assets;    // the game's resource root
  std::string prover;    // zb_edit_verdict
  std::string compiler;  // compile_levels.py
  std::string python = "/usr/bin/python3";
  int level = 0;         // level index 0-31 the run is played as
  bool challenge = false;  // the challenge file: its lists judged one by one
};

// One challenge list's answer.
struct ListVerdict {
  int list = 0;
  bool survived = false;  // lives through the list on the model
  int hits = 0;           // hits taken by the best run that lived
  float seconds = 0;      // the list's length, or how far its best run got (its first failure)
  float firstHit = -1;    // list time of the first hit of a run that lives, -1 for none
  std::vector<float> touches;  // list time
  std::vector<float> path;     // player's feet, points, per frame of list time
  // Survived without a hit: the list can be played on from whatever comes next.
  bool passed() const { return survived && hits == 0; }
};

struct VerdictState {
  enum Phase { kIdle, kWorking, kDone };
  Phase phase = kIdle;
  uint64_t revision = 0;   // the revision this answer (or the work in hand) is for
  bool compiled = false;
  bool challenge = false;  // an answer for the challenge file: see `lists`
  std::string compileError;  // the compiler's complaint, when it stopped
  bool won = false;
  int suns = 0, sunsOffered = 0, hearts = 0, hits = 0;
  float failTime = -1;                // level time of the first failure, -1 when won
  std::vector<float> missedSuns;      // level times at which untaken suns pass the player
  std::vector<float> touches;         // level times
  std::vector<float> path;            // player's feet, points, per frame
  std::vector<std::string> findings;  // the checker's faults
  std::string replay;                 // the kept replay of the winning run, when won
  double seconds = 0;                 // how long it took
  std::vector<ListVerdict> lists;     // the challenge file's, in list order

  // The first challenge list that does not pass, or null.
  const ListVerdict* firstFailingList() const;

  // "working", "won with 3 suns", "won, suns missed: at 41.2 m", "not winnable: the first
  // failure at 23.4 s"; `speed` turns level times into course metres. The challenge file:
  // "every list survivable (9)", "list 3 not survivable: the first failure at 4.2 s", "list 3
  // survived only with 1 hit, the first at 2.5 s".
  std::string headline(double speed) const;
};

// Reads the prover's lines into a state.
void readProverOutput(const std::string& output, VerdictState& state);

class Verdict {
 public:
  explicit Verdict(VerdictSetup setup);
  ~Verdict();
  Verdict(const Verdict&) = delete;
  Verdict& operator=(const Verdict&) = delete;

  // A new revision of the source: any verdict in flight is stopped.
  void submit(uint64_t revision, const std::string& sourceText);
  VerdictState state() const;
  // Blocks until the revision asked for has its answer (tests, benchmarks, the command line).
  VerdictState waitFor(uint64_t revision) const;
  const VerdictSetup& setup() const { return setup_; }

 private:
  void work();
  bool prepareRoot();

  VerdictSetup setup_;
  std::string workDir_, root_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  uint64_t wanted_ = 0;
  std::string text_;
  bool quit_ = false;
  VerdictState state_;
  Subprocess prover_;
  std::thread worker_;
};

}  // namespace editor
