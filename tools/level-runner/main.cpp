// zb-level: plays one level headless with the real game code and prints how the run ended as one
// JSON line. `./zb level N [--challenge] [--seed S] [--touches T1,T2,...] [--max-seconds M]
// [--size WxH]`, or `--replay FILE [--size WxH]`.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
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
    // The window a replay is played in is the caller's choice, not the replay's.
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] != "--size") continue;
      if (i + 1 >= args.size() || !LevelRunner::parseSize(args[i + 1], options.window, error)) {
        if (i + 1 >= args.size()) error = "--size needs a value";
        std::fprintf(stderr, "zb level: %s\n", error.c_str());
        return 2;
      }
    }
  } else if (!LevelRunner::parseArguments(args, options, error)) {
    std::fprintf(stderr, "zb level: %s\n", error.c_str());
    return 2;
  }
  // The game's warnings (host calls the headless host does not answer, ...) would bury the one
  // line a tool reads; they are kept and shown only when the level does not open.
  std::vector<std::string> logLines;
  if (!engine::logEnabled()) {
    engine::setLogSink([&logLines](const std::string& line) { logLines.push_back(line); });
  }
  const LevelRunResult result = LevelRunner::run(options);
  engine::setLogSink(nullptr);
  if (result.result == LevelRunResult::kNotOpened) {
    for (const std::string& line : logLines) {
      if (line.find("[GameLayer]") != std::string::npos) std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fprintf(stderr, "zb level: level %d could not be opened\n", options.level);
    return 1;
  }
  std::printf("%s\n", result.toJson().c_str());
  return 0;
}
