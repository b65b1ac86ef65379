// zb-level: plays one level headless with the real game code and prints how the run ended as one
// JSON line. `./zb level N [--challenge] [--seed S] [--touches T1,T2,...] [--max-seconds M]
// [--size WxH]`, or `zb-level --replay FILE [--max-seconds M] [--size WxH]` for the run a replay
// file holds (`./zb play --headless --replay FILE` comes here). A wrong argument or an unreadable
// replay is one line and exit status 2; a level that does not open, exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "app/LevelRunner.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LevelRunOptions options;
  std::string error;
  if (!LevelRunner::parseArguments(args, options, error)) {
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
