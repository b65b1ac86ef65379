// zunbaro: the game on a Linux desktop. See DesktopOptions.h for the command line.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelReplay.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"

namespace {

// The program ships without the level runner (it plays on the test harness), so a headless
// replay is the runner's: `./zb play` hands it there.
constexpr const char* kHeadlessReplayMessage =
    "a headless replay is played by the level runner, not by this program: "
    "./zb play --headless --replay FILE (or build/tools/zb-level --replay FILE) prints its "
    "JSON line";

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

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif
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
  // A replay plays on a record of its own, as the level runner plays it: the player's record is
  // neither read nor changed by it.
  std::string replayData;
  if (!parsed.options->replayPath.empty()) {
    LevelRunOptions replay;
    std::string error;
    if (!LevelReplay::read(parsed.options->replayPath, replay, error)) {
      std::fprintf(stderr, "zunbaro: %s\n", error.c_str());
      return 2;
    }
    if (parsed.options->headless) {
      std::fprintf(stderr, "zunbaro: %s\n", kHeadlessReplayMessage);
      return 2;
    }
    for (const std::string& arg : args) {
      for (const char* refused : {"--level", "--challenge", "--data"}) {
        if (arg == refused || arg.rfind(std::string(refused) + "=", 0) == 0) {
          std::fprintf(stderr, "zunbaro: %s cannot be given with --replay: the replay holds the "
                       "run and plays it on a record of its own\n", refused);
          return 2;
        }
      }
    }
    std::string dir = (std::filesystem::temp_directory_path() / "zunbaro-replay-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
      std::fprintf(stderr, "zunbaro: no temporary directory for the replay's record\n");
      return 1;
    }
    replayData = dir;
    parsed.options->dataDir = replayData;
  }
  desktop::DesktopApp app(*parsed.options);
  const int status = app.run();
  if (!replayData.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(replayData, ignored);
  }
  if (parsed.options->headless && !kLeakChecked) {
    // Everything is saved and closed by now. Skipping the C++ exit path spares a headless run
    // the graphics driver's own tear-down (tens of milliseconds on Mesa's software rasteriser).
    // A sanitizer build takes the whole exit path, so the leak check at exit sees the game.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
