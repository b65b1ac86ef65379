// zb-frame-time REPLAY [RUNS]: the cost of one simulated level frame, for comparing the wasm
// build (in Node) with the native one: the replay's run played RUNS times (default 5) in one
// harness, only the frames from the player's placing on timed (the opening loads the sheets and
// builds the scene), and the fastest run's mean printed as one JSON line:
//   {"frames":N,"us_per_frame":X}
// The same source is built natively (build/tools/web/) and for Node (build-web/tools/web/), so
// both measure the same code the same way within one process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/LevelReplay.h"
#include "app/LevelRunner.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zb-frame-time REPLAY [RUNS]\n");
    return 2;
  }
  LevelRunOptions options;
  std::string error;
  if (!LevelReplay::read(argv[1], options, error)) {
    std::fprintf(stderr, "zb-frame-time: %s\n", error.c_str());
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  engine::Harness harness;
  double best = 1e300;
  long frames = 0;
  for (int i = 0; i < runs; ++i) {
    LevelRun run(harness, options);
    if (!run.prepare()) {
      std::fprintf(stderr, "zb-frame-time: level %d could not be opened\n", options.level);
      return 1;
    }
    double seconds = 0;
    long timed = 0;
    for (bool more = true; more;) {
      const GameLayer* layer = run.layer();
      const bool placed = layer && layer->isTouchEnabled();
      const auto begin = std::chrono::steady_clock::now();
      more = run.step();
      if (placed) {
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++timed;
      }
    }
    if (timed && seconds / double(timed) < best) {
      best = seconds / double(timed);
      frames = timed;
    }
  }
  std::printf("{\"frames\":%ld,\"us_per_frame\":%.3f}\n", frames, best * 1e6);
  return 0;
}
