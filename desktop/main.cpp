// zunbaro: the game on a Linux desktop. See DesktopOptions.h for the command line.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"
#include "gameplay/LevelReplay.h"

namespace {

// --edit S_NN and --edit-new FILE open the level editor, a tool of the build tree that the game
// does not carry: the program hands over to it (build/tools/editor/zb-edit beside build/desktop).
int handOverToTheEditor(char** argv) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  const std::string editor = dir + "../tools/editor/zb-edit";
  argv[0] = const_cast<char*>("zb-edit");
  execv(editor.c_str(), argv);
  std::fprintf(stderr, "zunbaro: the level editor is not built (%s); run ./zb edit instead\n",
               editor.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would otherwise kill the game at its first big write; ignored,
  // the write fails with EFBIG and the store and the host's files handle it like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--edit" || args[0] == "--edit-new")) {
    return handOverToTheEditor(argv);
  }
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
