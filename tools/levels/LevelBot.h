// LevelBot: finds a winning run of a level and proves it on the real game.
//
// The bot plans touch times on the course model (it knows the course as a player who has seen
// it does, and the physics), then plays them through the level runner — the real game code,
// headless, from a fresh record. When the real run does not win, it nudges the touches before
// the point where the run failed and tries again, and re-plans with other search settings. It
// only ever chooses touch times; what it reads of the real run is what a player sees: the result,
// the player's position on screen, the objects as they appear.
#pragma once

#include <string>
#include <vector>

#include "app/LevelRunner.h"
#include "tools/levels/Planner.h"

namespace levels {

struct BotResult {
  int level = 0;
  bool challenge = false;
  int wantedEnd = -1;  // -1 any level end
  bool won = false;    // the real game won (for the challenge: survived the time asked)
  LevelRunResult real;
  std::vector<float> touches;  // level times, seconds
  int jumps = 0;
  int torches = 0, leaf = 0, plane = 0, ufo = 0;
  int window = -1;          // tightest touch window in frames (earlier + later + 1)
  int windowTouch = -1;     // which touch
  int realRuns = 0;         // runs of the real game it took
  float endY = 0;           // player height (metres) at the level end: the route taken
  std::vector<float> path;  // player feet height (points) per frame of the real run
  uint32_t seed = 1;
};

// Level time of a touch planned before model frame `frame`.
float touchTime(int frame);

// An ordinary level (index 0-31); wantedEnd -1 takes any level end.
BotResult playLevel(const Catalogue& catalogue, const std::string& assets, int level, int wantedEnd,
                    bool measureWindow);
// The challenge: a run that is still alive after `seconds` of level time with this seed.
BotResult playChallenge(const Catalogue& catalogue, const std::string& assets, uint32_t seed,
                        float seconds);

// Plays a run on the real game with pictures (headless EGL) and writes a screenshot
// PREFIX_Ns.png at each of the level times given; false when there are no pictures.
bool shootRun(const LevelRunOptions& options, const std::string& prefix,
              const std::vector<float>& times);

// Plays touches on the real game step by step and records the player's height per frame.
LevelRunResult playRecorded(const LevelRunOptions& options, std::vector<float>* path, int* torches);

}  // namespace levels
