// The level runner's arguments (zb-level, `./zb level`): any arguments (the input split at NUL
// bytes) give a run to play or one refusal, never a fault; a run it accepts keeps its own rules.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/LevelRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  std::vector<std::string> args(1);
  for (const char c : fuzz::text(data, size)) {
    if (c == '\0') {
      args.emplace_back();
    } else {
      args.back() += c;
    }
  }
  LevelRunOptions options;
  std::string error;
  if (!LevelRunner::parseArguments(args, options, error)) {
    if (error.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  // An accepted run names a level that exists and touches in level-time order.
  if (options.level < 0 || options.level > 31) __builtin_trap();
  for (size_t i = 1; i < options.touches.size(); ++i) {
    if (!(options.touches[i - 1] <= options.touches[i])) __builtin_trap();
  }
  return 0;
}
