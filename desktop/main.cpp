// zunbaro: the game on a Linux desktop. See DesktopOptions.h for the command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"
#include "gameplay/LevelReplay.h"

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would otherwise kill the game at its first big write; ignored,
  // the write fails with EFBIG and the store and the host's files handle it like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  desktop::ParsedOptions parsed = desktop::parseDesktopOptions(args, std::getenv);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "zunbaro: %s\n", parsed.error.c_str());
    std::fputs(desktop::desktopUsage(), parsed.error.empty() ? stdout : stderr);
    return parsed.error.empty() ? 0 : 2;
  }
  if (!parsed.options->replayPath.empty()) {
    LevelRunOptions replay;
    std::string error;
    if (!LevelReplay::read(parsed.options->replayPath, replay, error)) {
      std::fprintf(stderr, "zunbaro: %s\n", error.c_str());
      return 1;
    }
    if (parsed.options->headless) {
      // The outcome of a replay comes from the level runner (a fresh record, no window).
      std::fprintf(stderr,
                   "zunbaro: a headless replay is played by the level runner: "
                   "./zb play --headless --replay FILE (build/tools/zb-level --replay FILE)\n");
      return 2;
    }
  }
  desktop::DesktopApp app(*parsed.options);
  const int status = app.run();
  if (parsed.options->headless) {
    // Everything is saved and closed by now. Skipping the C++ exit path spares a headless run
    // the graphics driver's own tear-down (tens of milliseconds on Mesa's software rasteriser).
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
