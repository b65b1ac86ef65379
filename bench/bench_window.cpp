// The desktop window as a player leaves it running, under Xvfb at 960x640: the game's CPU use
// idling on the title and playing level 1-1 (its kept replay played back in the window), in % of
// one core, and how much its resident memory grows. Each case runs the real binary twice, for a
// short and a long number of frames; the differences of the two runs leave the launch out:
//   cpu_percent = (CPU time long − short) / (wall time long − short)
//   growth_MB   = peak RSS long − peak RSS short
// The window paces itself at 60 frames a second, so the long run takes its real time (40 s).
// Xvfb has no vsync: the frame loop's own sleep is what idles here. Xvfb's own CPU (it copies
// every swapped frame) is printed beside the game's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"

namespace {

constexpr int kShortRun = 600;
constexpr int kLongRun = 2400;

// A private Xvfb for the whole program, on a display number of our own.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    number_ = 200 + int(getpid() % 500);
    const std::string display = ":" + std::to_string(number_);
    std::vector<std::string> args = {"/usr/bin/Xvfb", display, "-screen", "0", "1280x800x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number_);
    for (int i = 0; i < 100 && pid_ && !std::filesystem::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = pid_ && std::filesystem::exists(socket);
  }
  ~VirtualDisplay() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  std::string name() const { return ":" + std::to_string(number_); }
  // Xvfb's CPU time so far, in ms.
  double cpuMs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
      if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
  }

 private:
  pid_t pid_ = 0;
  int number_ = 0;
  bool ready_ = false;
};

VirtualDisplay& display() {
  static VirtualDisplay instance;
  return instance;
}

struct Sample {
  bench::ChildRun run;
  double xvfbCpuMs = 0;
};

Sample windowRun(int frames, bool playing, const std::filesystem::path& work) {
  const std::filesystem::path data = work / ("data" + std::to_string(frames));
  std::filesystem::remove_all(data);
  std::vector<std::string> args = {ZB_ZUNBARO_BINARY, "--size", "960x640", "--frames",
                                   std::to_string(frames)};
  // A replay plays on a record of its own; the title gets a fresh data directory.
  if (playing)
    args.insert(args.end(), {"--replay", std::string(ZB_ASSETS_DIR) +
                                             "/../assets-src/levels/replays/Level1_01.replay"});
  else
    args.insert(args.end(), {"--data", data.string()});
  Sample sample;
  const double xvfbBefore = display().cpuMs();
  sample.run = bench::runChild(args, {"DISPLAY=" + display().name()});
  sample.xvfbCpuMs = display().cpuMs() - xvfbBefore;
  return sample;
}

void WindowCpuAndMemory(benchmark::State& state, bool playing) {
  if (!display().ready()) {
    state.SkipWithError("no Xvfb (Debian package xvfb)");
    return;
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zb-bench-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  Sample shortRun, longRun;
  for (auto _ : state) {
    shortRun = windowRun(kShortRun, playing, work);
    longRun = windowRun(kLongRun, playing, work);
    if (shortRun.run.status != 0 || longRun.run.status != 0) {
      state.SkipWithError(("zunbaro failed: " + shortRun.run.err + longRun.run.err).c_str());
      break;
    }
  }
  std::filesystem::remove_all(work);
  const double wall = longRun.run.wallMs - shortRun.run.wallMs;
  state.counters["game_cpu_percent"] =
      wall > 0 ? 100.0 * (longRun.run.cpuMs - shortRun.run.cpuMs) / wall : 0;
  state.counters["xvfb_cpu_percent"] =
      wall > 0 ? 100.0 * (longRun.xvfbCpuMs - shortRun.xvfbCpuMs) / wall : 0;
  state.counters["rss_600_frames_MB"] = shortRun.run.peakRssMb;
  state.counters["rss_2400_frames_MB"] = longRun.run.peakRssMb;
  state.counters["growth_MB"] = longRun.run.peakRssMb - shortRun.run.peakRssMb;
}

void WindowIdleOnTitle(benchmark::State& state) { WindowCpuAndMemory(state, false); }
void WindowPlayingLevel1_1(benchmark::State& state) { WindowCpuAndMemory(state, true); }
BENCHMARK(WindowIdleOnTitle)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(WindowPlayingLevel1_1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
