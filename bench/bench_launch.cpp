// The whole process of a headless launch, as a tool or a CI job runs it:
//
//   zunbaro --headless --frames 1 --screenshot F     (target: under 100 ms on this machine)
//
// Each iteration spawns the real binary with a fresh data directory and waits for it. The run's
// own account of where its time went (the debug line "headless run: EGL context .. ms, launch ..,
// frames .., screenshot .., shut-down ..") is read from its stderr and reported as medians next
// to the wall time, in ms. What is left of the wall time after those phases is process start-up
// (exec, dynamic linking, static initialisers) and exit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Runs the binary; returns its exit status and fills `err` with what it wrote to stderr.
int runOnce(const std::vector<std::string>& args, std::string& err) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  err.clear();
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, size_t(n));
  close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
  std::vector<double> wall;
  std::map<std::string, std::vector<double>> phases;
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path data = work / ("data" + std::to_string(iteration++));
    std::filesystem::remove_all(data);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    std::string err;
    const int rc = runOnce({ZB_ZUNBARO_BINARY, "--headless", "--frames", "1", "--screenshot",
                            (work / "shot.png").string(), "--data", data.string()},
                           err);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (rc != 0) {
      state.SkipWithError(("zunbaro exited with " + std::to_string(rc) + ": " + err).c_str());
      break;
    }
    for (const auto& [name, ms] : phasesOf(err)) phases[name].push_back(ms);
  }
  unsetenv("ZB_LOG");
  std::filesystem::remove_all(work);
  double accounted = 0;
  for (const auto& [name, samples] : phases) {
    std::string key = name;
    std::replace(key.begin(), key.end(), ' ', '_');
    state.counters[key + "_ms"] = median(samples);
    accounted += median(samples);
  }
  state.counters["wall_ms"] = median(wall);
  state.counters["process_start_and_exit_ms"] = std::max(0.0, median(wall) - accounted);
}
BENCHMARK(HeadlessLaunchOneFrameAndScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

}  // namespace
