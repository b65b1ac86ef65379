// zb-level: plays one level headless with the real game code and prints how the run ended as one
// JSON line. `./zb level N [--challenge] [--seed S] [--touches T1,T2,...] [--max-seconds M]`.
#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/LevelReplay.h"
#include "gameplay/LevelRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LevelRunOptions options;
  std::string error;
  // `--replay FILE` (with `--headless`, as `./zb play` passes it): the run a replay file holds.
  std::string replay;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--replay") replay = args[i + 1];
  }
  if (!replay.empty()) {
    if (!LevelReplay::read(replay, options, error)) {
      std::fprintf(stderr, "zb level: %s\n", error.c_str());
      return 1;
    }
  } else if (!LevelRunner::parseArguments(args, options, error)) {
    std::fprintf(stderr, "zb level: %s\n", error.c_str());
    return 2;
  }
  const LevelRunResult result = LevelRunner::run(options);
  if (result.result == LevelRunResult::kNotOpened) {
    std::fprintf(stderr, "zb level: level %d could not be opened (ZB_LOG=1 says why)\n",
                 options.level);
    return 1;
  }
  std::printf("%s\n", result.toJson().c_str());
  return 0;
}
