// DesktopOptions: the command line of the desktop app.
//
//   --size WxH            window size in points (default 960x640)
//   --headless            no window: draw off-screen through EGL
//   --frames N            run N frames, then quit (headless default 120)
//   --screenshot FILE     write the last frame as a PNG before quitting
//   --data DIR            where the store and the host's files live
//                         (default $XDG_DATA_HOME/zunbaro, else ~/.local/share/zunbaro)
//   --assets DIR          the game's resource directory (default: found next to the binary)
//   --lang en|kr          the language the host reports (default: the system locale)
//   --store ask|ok|fail   how the simulated store answers a purchase (default: ask)
//   --level N             open level N (0-31) straight after the launch
//   --challenge           open a challenge run straight after the launch
//   --record FILE         write the replay of every level run played (FILE, FILE-2, ...)
//   --replay FILE         play a replay back in the window, on a record of its own (main() refuses
//                         it with --headless, --level, --challenge or --data: the level runner
//                         plays a replay headless)
// Every option with a value also accepts the --name=value form; a switch takes no value.
// A new option is one row of the table in DesktopOptions.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace desktop {

enum class StoreOutcome { Ask, Succeed, Fail };

struct DesktopOptions {
  engine::Size windowSize{960, 640};
  bool headless = false;
  int frames = 0;  // 0: until the window is closed
  std::string screenshotPath;
  std::string dataDir;
  std::string assetsDir;  // empty: next to the binary
  int language = -1;  // -1: from the system locale; 0 English; 1 Korean
  StoreOutcome store = StoreOutcome::Ask;
  int level = -1;  // -1: start on the main menu
  bool challenge = false;
  std::string recordPath;
  std::string replayPath;
};

struct ParsedOptions {
  std::optional<DesktopOptions> options;  // empty when the command line is wrong or --help
  std::string error;                      // what was wrong (empty for --help)
};

// `environment` looks up a variable (null when unset); it fills the default data directory.
using EnvironmentLookup = std::function<const char*(const char* name)>;

ParsedOptions parseDesktopOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment);

std::string defaultDataDir(const EnvironmentLookup& environment);

const char* desktopUsage();

}  // namespace desktop
