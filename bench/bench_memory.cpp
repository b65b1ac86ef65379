// Memory that stays flat over a long headless run: the real desktop binary run headless for 500
// and for 10,000 frames, on the main menu and in level 1-1, and the difference of the two peak
// resident sets (target: under 10 MB). A driver that is never told to flush queues every frame's
// commands, which shows here as hundreds of megabytes. The window's figures are in bench_window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace {

constexpr int kShortRun = 500;
constexpr int kLongRun = 10000;

bench::ChildRun headless(int frames, bool level, const std::filesystem::path& work) {
  const std::filesystem::path data = work / ("data" + std::to_string(frames));
  std::filesystem::remove_all(data);
  std::vector<std::string> args = {ZB_ZUNBARO_BINARY, "--headless",
                                   "--frames",        std::to_string(frames),
                                   "--screenshot",    (work / "shot.png").string(),
                                   "--data",          data.string()};
  if (level) args.insert(args.end(), {"--level", "0"});
  return bench::runChild(args);
}

void HeadlessPeakMemory(benchmark::State& state, bool level) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("zb-bench-memory-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  bench::ChildRun shortRun, longRun;
  for (auto _ : state) {
    shortRun = headless(kShortRun, level, work);
    longRun = headless(kLongRun, level, work);
    if (shortRun.status != 0 || longRun.status != 0) {
      state.SkipWithError(("zunbaro failed: " + shortRun.err + longRun.err).c_str());
      break;
    }
  }
  std::filesystem::remove_all(work);
  state.counters["rss_500_frames_MB"] = shortRun.peakRssMb;
  state.counters["rss_10000_frames_MB"] = longRun.peakRssMb;
  state.counters["growth_MB"] = longRun.peakRssMb - shortRun.peakRssMb;
  state.counters["ms_per_frame"] = (longRun.wallMs - shortRun.wallMs) / (kLongRun - kShortRun);
}

void HeadlessMainMenu(benchmark::State& state) { HeadlessPeakMemory(state, false); }
void HeadlessLevel1_1(benchmark::State& state) { HeadlessPeakMemory(state, true); }
BENCHMARK(HeadlessMainMenu)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(HeadlessLevel1_1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
