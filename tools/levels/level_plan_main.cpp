// zb_level_plan: plans every level on the course model and prints what it found.
//
//   zb_level_plan [--assets DIR] [--out DIR] [--beam N] [--verbose] [--trace F0 F1]
//                 [--nudge FRAME BY] [LEVEL...]
//
// LEVEL is an index 0-31, or -1 for the challenge lists (default: all levels and the lists).
// Prints one table row per level and run (the last level has one run per special level end);
// with --out writes LEVEL.plan.json files (touch frames and the player's height per frame).
// For a designer hunting a hard spot: --verbose prints every touch's window, --trace prints the
// player frame by frame between F0 and F1, --nudge moves the touch at FRAME by BY frames first.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/levels/Planner.h"

using namespace levels;

int main(int argc, char** argv) {
  std::string assets = ZB_ASSETS_DIR, out;
  std::vector<int> which;
  int beam = 160;
  bool verbose = false;
  int traceFrom = -1, traceTo = -1, nudgeFrame = -1, nudgeBy = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
      assets = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      out = argv[++i];
    else if (std::strcmp(argv[i], "--beam") == 0 && i + 1 < argc)
      beam = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--verbose") == 0)
      verbose = true;
    else if (std::strcmp(argv[i], "--nudge") == 0 && i + 2 < argc) {
      nudgeFrame = std::atoi(argv[++i]);
      nudgeBy = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--trace") == 0 && i + 2 < argc) {
      traceFrom = std::atoi(argv[++i]);
      traceTo = std::atoi(argv[++i]);
    } else
      which.push_back(std::atoi(argv[i]));
  }
  int failures = 0;
  bool onlyChallenge = !which.empty() && which[0] < 0;
  if (which.empty()) {
    for (int i = 0; i < 32; ++i) which.push_back(i);
  }
  auto catalogue = loadCatalogue(assets + "/gameobjects.plist");
  if (onlyChallenge || which.size() == 32) {
    // Each challenge list on its own, from a fresh start on the rainbow ground: it must be
    // survivable without a hit for as long as its objects keep coming.
    auto file = loadLevel(assets + "/" + levelFileName(0, true), true);
    for (size_t k = 0; k < file.scripts.size(); ++k) {
      Course course = buildCourse(file, k, catalogue, true);
      CourseModel model(course);
      PlanGoal goal;
      goal.surviveFrames = int((course.length + 3) / kFrame);
      goal.beamWidth = beam;
      Plan plan = planCourse(model, goal);
      std::printf("list %zu %6.1f %5zu %4d %4d      | %3s %4d %4d %4d %5d\n", k, course.length,
                  course.objects.size() - 1, course.sunsOffered, course.heartsOffered,
                  plan.won ? "yes" : "NO", plan.end.suns, plan.end.hearts, plan.end.hits,
                  plan.end.jumps);
      if (!plan.won || plan.end.hits > 0) ++failures;
    }
    if (onlyChallenge) return failures ? 1 : 0;
  }
  std::printf("%-6s %6s %5s %4s %4s %4s | %3s %4s %4s %4s %5s %6s %s\n", "level", "len s", "objs",
              "suns", "hrts", "dark", "won", "suns", "hrts", "hits", "jumps", "window", "end");
  auto t0 = std::chrono::steady_clock::now();
  for (int index : which) {
    auto level = loadLevel(assets + "/" + levelFileName(index, false), false);
    Course course = buildCourse(level, 0, catalogue, false);
    CourseModel model(course);
    std::vector<int> kinds = index == 31 ? std::vector<int>{1, 2} : std::vector<int>{-1};
    for (int kind : kinds) {
      PlanGoal goal;
      goal.endKind = kind;
      goal.beamWidth = beam;
      Plan plan = planCourse(model, goal);
      int maxFrames = int((course.length + 40) / kFrame);
      int tightest = -1;
      if (plan.won) {
        plan.touches = centreTouches(model, plan.touches, goal, maxFrames);
        plan.end = replay(model, plan.touches, maxFrames);
        for (const auto& w : touchWindows(model, plan.touches, goal, maxFrames, 30)) {
          int span = w.earlier + w.later + 1;
          if (verbose) std::printf("  touch %d: -%d/+%d\n", w.frame, w.earlier, w.later);
          if (tightest < 0 || span < tightest) tightest = span;
        }
      } else {
        ++failures;
      }
      std::printf("%d-%d    %6.1f %5zu %4d %4d %4s | %3s %4d %4d %4d %5d %6d %s\n", index / 8 + 1,
                  index % 8 + 1, course.length, course.objects.size(), course.sunsOffered,
                  course.heartsOffered, course.dark ? "yes" : "no", plan.won ? "yes" : "NO",
                  plan.end.suns, plan.end.hearts, plan.end.hits, plan.end.jumps, tightest,
                  plan.won ? (plan.end.endKind == 0   ? "goal"
                              : plan.end.endKind == 1 ? "true"
                                                      : "happy")
                           : ("died at " + std::to_string(plan.framesReached / 60) + "s").c_str());
      if (traceFrom >= 0 && plan.won) {
        for (auto& t : plan.touches) {
          if (t == nudgeFrame) t += nudgeBy;
        }
        RunState s = model.start();
        size_t next = 0;
        while (s.frame < traceTo && !s.dead && !s.won) {
          bool touched = false;
          while (next < plan.touches.size() && plan.touches[next] <= s.frame) {
            touched = touched || plan.touches[next] == s.frame;
            if (plan.touches[next] == s.frame) model.touch(s);
            ++next;
          }
          model.step(s);
          if (s.frame >= traceFrom) {
            std::printf("  frame %d%s y %.1f v %.2f mode %d standing %d pedal %d (type %d)\n",
                        s.frame, touched ? " TOUCH" : "", s.player.y, s.player.v, s.player.mode,
                        s.player.standing, s.player.pedal,
                        s.player.pedal >= 0 ? course.objects[s.player.pedal].type : -1);
          }
        }
        std::printf("  trace ends: %s\n", s.dead ? "dead" : s.won ? "won" : "running");
      }
      if (!out.empty() && plan.won) {
        std::vector<float> path;
        replay(model, plan.touches, maxFrames, &path);
        std::string name = out + "/" + std::to_string(index) +
                           (kind > 0 ? "_" + std::to_string(kind) : "") + ".plan.json";
        std::ofstream f(name);
        f << "{\"level\":" << index << ",\"touches\":[";
        for (size_t i = 0; i < plan.touches.size(); ++i) f << (i ? "," : "") << plan.touches[i];
        f << "],\"path\":[";
        for (size_t i = 0; i < path.size(); ++i) f << (i ? "," : "") << int(path[i]);
        f << "]}\n";
      }
      std::fflush(stdout);
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("planned %zu levels in %.1f s, %d not won\n", which.size(), seconds, failures);
  return failures ? 1 : 0;
}
