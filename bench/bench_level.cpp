// A whole level simulated headless with the null renderer through the level runner: the cost of
// a frame with the level's live objects, how many simulated seconds pass per wall second, the peak
// number of live level objects, and heap allocations per frame in steady play (frames that create
// no object, from the player's placing to the run's end; the frame that ends the run builds the
// results and is not play). Replaces the global operator new to count allocations.
//
// Beside the frames, the same run as a whole process: `zb-level --replay` spawned and timed from
// exec to exit (`process_ms`), against the time of its frames alone (`frames_ms`: every frame
// stepped, opening included). Target: process ≤ 2 × frames for a whole level. The process is
// timed 15 times and its median kept: a process's exit on this machine takes anywhere from under
// a millisecond to about 10 ms more, run to run, and with five runs that spread decided the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ChildProcess.h"
#include "CountingAllocator.h"
#include "app/LevelReplay.h"
#include "app/LevelRunner.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameEvent.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"

namespace {

int liveObjects(GameLayer* layer) {
  size_t n = 0;
  for (engine::Node* node :
       {layer->getObjectNodeA(), layer->getObjectNodeB(), layer->getCommonNode()}) {
    if (node) n += node->getChildrenCount();
  }
  return int(n);
}

struct LevelCase {
  int level;
  bool challenge;
  // A challenge run with a shield that never ends: the rainbow ground keeps the player up and the
  // lists keep coming, so the run lasts the whole budget.
  bool shielded;
};

constexpr LevelCase kCases[] = {
    {0, false, false}, {15, false, false}, {31, false, false}, {0, true, true}};

// The committed winning replay of an ordinary level: the whole level, start to goal.
std::string replayPath(const LevelCase& c) {
  char name[64];
  std::snprintf(name, sizeof name, "/../assets-src/levels/replays/Level%d_%02d.replay",
                c.level / 8 + 1, c.level % 8 + 1);
  return std::string(ZB_ASSETS_DIR) + name;
}

LevelRunOptions optionsFor(const LevelCase& c) {
  LevelRunOptions options;
  options.level = c.level;
  options.challenge = c.challenge;
  options.seed = 5;
  options.maxSeconds = 60;
  if (!c.challenge) {
    std::string error;
    options.maxSeconds = 600;
    if (!LevelReplay::read(replayPath(c), options, error)) {
      std::fprintf(stderr, "bench_level: no replay for level %d (%s)\n", c.level, error.c_str());
    }
  }
  return options;
}

void BM_Level(benchmark::State& state) {
  const LevelCase c = kCases[state.range(0)];
  const LevelRunOptions options = optionsFor(c);

  engine::Harness harness;
  double frameSeconds = 0, openingSeconds = 0, simulated = 0;
  long frames = 0, steadyFrames = 0, steadyAllocations = 0, quietFrames = 0, quietAllocations = 0;
  int peak = 0;
  bool won = false;
  for (auto _ : state) {
    state.PauseTiming();
    LevelRun run(harness, options);
    run.prepare();
    state.ResumeTiming();
    bool shieldOn = false;
    for (;;) {
      GameLayer* layer = run.layer();
      const int createdBefore = layer ? layer->getObjectsCreated() : 0;
      const int touchesBefore = run.touches();
      const bool placed = layer && layer->isTouchEnabled();
      const long allocationsBefore = gAllocations;
      const auto begin = std::chrono::steady_clock::now();
      const bool more = run.step();
      const double spent =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      // The opening frames load the sheets and build the scene; play starts with the player.
      if (placed) {
        frameSeconds += spent;
        ++frames;
      } else {
        openingSeconds += spent;
      }
      layer = run.layer();
      if (c.shielded && !shieldOn && layer && layer->isTouchEnabled()) {
        Player::getInstance()->handleEvent(GameEvent(GameEvent::NO_DAMAGE_ON));
        shieldOn = true;
      } else if (placed && layer && layer->getObjectsCreated() == createdBefore &&
                 !layer->hasRunEnded()) {
        // Frames that make no object; of those, the ones without a touch (no jump to animate).
        const long made = gAllocations - allocationsBefore;
        steadyAllocations += made;
        ++steadyFrames;
        if (run.touches() == touchesBefore) {
          quietAllocations += made;
          ++quietFrames;
        }
      }
      if (layer) peak = std::max(peak, liveObjects(layer));
      if (!more) break;
    }
    won = run.result().won;
    simulated += run.layer() ? run.layer()->getElapsed() - GameLayer::kStartMoveDelay : 0;
  }
  state.counters["us_per_frame"] = frames ? 1e6 * frameSeconds / double(frames) : 0;
  state.counters["sim_s_per_wall_s"] = frameSeconds > 0 ? simulated / frameSeconds : 0;
  state.counters["opening_ms"] = 1e3 * openingSeconds / double(state.iterations());
  state.counters["won"] = won ? 1 : 0;
  state.counters["level_seconds"] = simulated / double(state.iterations());
  state.counters["peak_objects"] = peak;
  state.counters["allocs_per_steady_frame"] =
      steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0;
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? double(quietAllocations) / double(quietFrames) : 0;

  const double framesMs = 1e3 * (frameSeconds + openingSeconds) / double(state.iterations());
  state.counters["frames_ms"] = framesMs;
  if (!c.challenge) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < 15; ++i) {
      const bench::ChildRun run = bench::runChild({ZB_LEVEL_BINARY, "--replay", replayPath(c)});
      if (run.status != 0) break;
      wall.push_back(run.wallMs);
      cpu.push_back(run.cpuMs);
    }
    state.counters["process_ms"] = bench::median(wall);
    state.counters["process_cpu_ms"] = bench::median(cpu);
    state.counters["process_per_frames"] = framesMs > 0 ? bench::median(wall) / framesMs : 0;
  }
}
BENCHMARK(BM_Level)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
