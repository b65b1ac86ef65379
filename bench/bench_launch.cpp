// The whole process of a headless launch, as a tool or a CI job runs it:
//
//   zunbaro --headless --frames 1 --screenshot F
//
// set against its floor, a process that only makes the EGL context and one frame the launch
// needs (bench/egl_floor.cpp), run alternately in the same loop (target: game ≤ 1.5 × floor).
// Beside them runs the floor with one drawn quad (`egl_floor W H draw`): what the driver alone
// charges for a first drawn picture (a shader program built, a first draw's code generated), so
// `one_draw_per_floor` says how much of the game's ratio no game can avoid on this driver, and
// `game_per_one_draw` what the game adds on top of it.
// Each iteration spawns the real binary with a fresh data directory and waits for it. The run's
// own account of where its time went (the debug line "headless run: EGL context .. ms, launch ..,
// frames .., screenshot .., shut-down ..") is read from its stderr and reported as medians next
// to the wall time, in ms. What is left of the wall time after those phases is process start-up
// (exec, dynamic linking, static initialisers) and exit.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// "EGL context 84.8 ms, launch 14.1 ms, ..." -> {"EGL context": 84.8, ...}
std::map<std::string, double> phasesOf(const std::string& err) {
  std::map<std::string, double> phases;
  const std::string marker = "headless run: ";
  size_t at = err.find(marker);
  if (at == std::string::npos) return phases;
  at += marker.size();
  const size_t end = err.find('\n', at);
  std::string line = err.substr(at, end - at);
  size_t start = 0;
  while (start < line.size()) {
    size_t comma = line.find(", ", start);
    if (comma == std::string::npos) comma = line.size();
    const std::string part = line.substr(start, comma - start);
    const size_t space = part.rfind(' ', part.size() - 4);  // before "N ms"
    if (space != std::string::npos)
      phases[part.substr(0, space)] = std::atof(part.c_str() + space + 1);
    start = comma + 2;
  }
  return phases;
}

void HeadlessLaunchOneFrameAndScreenshot(benchmark::State& state) {
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "zb-bench-launch";
  std::filesystem::create_directories(work);
  setenv("ZB_LOG", "1", 1);  // the run reports its phases on a debug line
  std::vector<double> wall, floorWall, oneDrawWall;
  std::map<std::string, std::vector<double>> phases;
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path data = work / ("data" + std::to_string(iteration++));
    std::filesystem::remove_all(data);
    state.ResumeTiming();
    const bench::ChildRun run =
        bench::runChild({ZB_ZUNBARO_BINARY, "--headless", "--frames", "1", "--screenshot",
                         (work / "shot.png").string(), "--data", data.string()});
    if (run.status != 0) {
      state.SkipWithError(("zunbaro exited with " + std::to_string(run.status) + ": " + run.err).c_str());
      break;
    }
    wall.push_back(run.wallMs);
    for (const auto& [name, ms] : phasesOf(run.err)) phases[name].push_back(ms);
    state.PauseTiming();
    // The floor, in the same loop so both see the same machine.
    const bench::ChildRun floor = bench::runChild({ZB_EGL_FLOOR_BINARY, "960", "640"});
    if (floor.status == 0) floorWall.push_back(floor.wallMs);
    const bench::ChildRun oneDraw = bench::runChild({ZB_EGL_FLOOR_BINARY, "960", "640", "draw"});
    if (oneDraw.status == 0) oneDrawWall.push_back(oneDraw.wallMs);
    state.ResumeTiming();
  }
  unsetenv("ZB_LOG");
  std::filesystem::remove_all(work);
  double accounted = 0;
  for (const auto& [name, samples] : phases) {
    std::string key = name;
    std::replace(key.begin(), key.end(), ' ', '_');
    state.counters[key + "_ms"] = bench::median(samples);
    accounted += bench::median(samples);
  }
  const double game = bench::median(wall), floor = bench::median(floorWall);
  state.counters["wall_ms"] = game;
  state.counters["process_start_and_exit_ms"] = std::max(0.0, game - accounted);
  state.counters["egl_floor_ms"] = floor;
  state.counters["game_per_floor"] = floor > 0 ? game / floor : 0;
  const double oneDraw = bench::median(oneDrawWall);
  state.counters["egl_one_draw_ms"] = oneDraw;
  state.counters["one_draw_per_floor"] = floor > 0 ? oneDraw / floor : 0;
  state.counters["game_per_one_draw"] = oneDraw > 0 ? game / oneDraw : 0;
}
BENCHMARK(HeadlessLaunchOneFrameAndScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

}  // namespace
