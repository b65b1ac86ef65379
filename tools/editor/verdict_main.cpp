// zb_edit_verdict: the level editor's verdict on one level, worked out in a process of its own
// (the real game needs the process's engine to itself; the editor's window keeps its own).
//
//   zb_edit_verdict --root DIR --level INDEX [--replay FILE]
//   zb_edit_verdict --root DIR --challenge
//
// DIR is a resource root holding the level file being edited. The bot plans on the course model
// and proves on the real game; the answer is a few lines the editor reads:
//   checker TEXT             one per fault the level checker finds
//   model won|lost SECONDS   the model's plan: won, or how far its best run got
//   real won|lost SUNS HEARTS HITS SECONDS   the run on the real game
//   offered SUNS
//   missed SECONDS...        level times at which the suns the winning run left pass the player
//   touches SECONDS...
//   path POINTS...           the player's feet per frame of the run shown
// --replay writes the winning run as a kept replay.
//
// The challenge file is judged list by list on the course model alone: each list, from a fresh
// start on the rainbow ground, must be survivable without a hit for as long as its objects keep
// coming. One block per list:
//   list K won|lost HITS SECONDS FIRSTHIT   SECONDS: the list's length, or how far its best run
//                                  got; FIRSTHIT: list time of the first hit (-1 for none)
//   ltouches K SECONDS...
//   lpath K POINTS...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/LevelReplay.h"
#include "engine/testing/Harness.h"
#include "tools/levels/LevelBot.h"
#include "tools/levels/LevelCheck.h"

using namespace levels;

namespace {

void printList(const char* word, const std::vector<float>& values, const char* format) {
  std::printf("%s", word);
  for (float v : values) std::printf(format, double(v));
  std::printf("\n");
}

// Level times at which the suns a run did not take pass the player: the model plays the
// touches and notes each sun that leaves the course uncollected.
std::vector<float> missedSuns(const CourseModel& model, const std::vector<int>& touches,
                              int maxFrames) {
  const Course& course = model.course();
  RunState s = model.start();
  std::set<int> seen, taken;
  size_t next = 0;
  while (s.frame < maxFrames && !s.dead && !s.won) {
    while (next < touches.size() && touches[next] <= s.frame) {
      if (touches[next] == s.frame) model.touch(s);
      ++next;
    }
    int before = s.suns;
    std::set<int> live;
    for (const auto& o : s.live) live.insert(o.index);
    model.step(s);
    if (s.suns > before) {
      std::set<int> after;
      for (const auto& o : s.live) after.insert(o.index);
      for (int i : live)
        if (!after.count(i) && course.objects[size_t(i)].type == 2) taken.insert(i);
    }
    for (const auto& o : s.live)
      if (course.objects[size_t(o.index)].type == 2) seen.insert(o.index);
  }
  std::vector<float> missed;
  for (size_t i = 0; i < course.objects.size(); ++i) {
    const CourseObject& o = course.objects[i];
    if (o.type != 2 || taken.count(int(i))) continue;
    // It reaches the player's column when its left edge has scrolled there.
    float arrival = o.scrollV != 0 ? o.time + (CourseModel::kPlayerX - o.x0) / o.scrollV : o.time;
    missed.push_back(arrival);
  }
  return missed;
}

// The level time of the first hit a run takes with these touches, -1 for none.
float firstHit(const CourseModel& model, const std::vector<int>& touches, int maxFrames) {
  RunState s = model.start();
  size_t next = 0;
  while (s.frame < maxFrames && !s.dead && !s.won) {
    while (next < touches.size() && touches[next] <= s.frame) {
      if (touches[next] == s.frame) model.touch(s);
      ++next;
    }
    model.step(s);
    if (s.hits > 0) return float(s.frame) * kFrame;
  }
  return -1;
}

// Seconds of list time the run must live past the last object's creation: it has crossed
// the screen to the player by then.
constexpr float kListTail = 3;

int judgeChallenge(const std::string& root, const Catalogue& catalogue) {
  const std::string path = root + "/" + levelFileName(0, true);
  for (const auto& fault : checkLevelFile(path, true, catalogue))
    std::printf("checker %s\n", fault.c_str());
  auto file = loadLevel(path, true);
  if (!file.loaded) return 1;
  for (size_t k = 0; k < file.scripts.size(); ++k) {
    Course course = buildCourse(file, k, catalogue, true);
    CourseModel model(course);
    PlanGoal goal;
    goal.surviveFrames = int((course.length + kListTail) / kFrame);
    Plan plan = planCourse(model, goal);
    std::vector<float> path;
    std::vector<int> touches = plan.touches;
    int reached = plan.won ? goal.surviveFrames : plan.framesReached;
    if (!plan.won) {
      // The run that got furthest: the best plan that lives until just before then.
      PlanGoal furthest = goal;
      furthest.surviveFrames = std::max(1, plan.framesReached - 2);
      touches = planCourse(model, furthest).touches;
    }
    replay(model, touches, reached, &path);
    int hits = plan.won ? plan.end.hits : 0;
    std::printf("list %zu %s %d %.3f %.3f\n", k, plan.won ? "won" : "lost", hits,
                double(plan.won ? course.length : float(reached) * kFrame),
                double(hits > 0 ? firstHit(model, touches, reached) : -1.0f));
    std::vector<float> times;
    for (int f : touches) times.push_back(touchTime(f));
    std::printf("ltouches %zu", k);
    for (float t : times) std::printf(" %.4f", double(t));
    std::printf("\nlpath %zu", k);
    for (float y : path) std::printf(" %.0f", double(y));
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, replayFile;
  int level = -1;
  bool challenge = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--challenge") == 0) {
      challenge = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "--root") == 0)
      root = argv[++i];
    else if (std::strcmp(argv[i], "--level") == 0)
      level = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--replay") == 0)
      replayFile = argv[++i];
  }
  if (root.empty() || (!challenge && (level < 0 || level > 31))) {
    std::fprintf(stderr,
                 "usage: zb_edit_verdict --root DIR (--level 0-31 [--replay FILE] | --challenge)\n");
    return 2;
  }
  engine::Harness::setDefaultResourceRoot(root);
  auto catalogue = loadCatalogue(root + "/gameobjects.plist");
  if (!catalogue.loaded) {
    std::fprintf(stderr, "[editor] %s/gameobjects.plist: missing\n", root.c_str());
    return 1;
  }
  if (challenge) return judgeChallenge(root, catalogue);
  const std::string levelPath = root + "/" + levelFileName(level, false);
  for (const auto& fault : checkLevelFile(levelPath, false, catalogue))
    std::printf("checker %s\n", fault.c_str());
  auto file = loadLevel(levelPath, false);
  if (!file.loaded) return 1;
  Course course = buildCourse(file, 0, catalogue, false);
  CourseModel model(course);
  const int maxFrames = int((course.length + 40) / kFrame);
  std::printf("offered %d\n", course.sunsOffered);
  std::fflush(stdout);

  BotResult r = playLevel(catalogue, root, level, -1, false);
  std::vector<float> path = r.path;
  if (r.won) {
    std::printf("model won %.3f\n", double(r.real.elapsed));
    std::vector<int> frames;
    for (float t : r.touches) frames.push_back(int(std::lround(t / kFrame + 0.5f)));
    printList("missed", missedSuns(model, frames, maxFrames), " %.3f");
  } else {
    // Where it goes wrong: the best run the model found, else the real game's.
    Plan plan = planCourse(model, PlanGoal{});
    std::printf("model %s %.3f\n", plan.won ? "won" : "lost",
                double(plan.won ? r.real.elapsed : float(plan.framesReached) * kFrame));
    if (!plan.won) {
      // The path of the run that got furthest: the best plan that lives until just before then.
      PlanGoal furthest;
      furthest.surviveFrames = std::max(1, plan.framesReached - 2);
      Plan best = planCourse(model, furthest);
      path.clear();
      replay(model, best.touches, plan.framesReached, &path);
    }
  }
  std::printf("real %s %d %d %d %.3f\n", r.won ? "won" : "lost", r.real.suns, r.real.hearts,
              r.real.hits, double(r.real.elapsed));
  printList("touches", r.touches, " %.4f");
  printList("path", path, " %.0f");
  if (r.won && !replayFile.empty()) {
    LevelRunOptions run;
    run.level = level;
    run.touches = r.touches;
    std::string expect = LevelRunner::run(run).toJson();
    std::string error;
    if (!LevelReplay::write(replayFile, run, error, expect))
      std::fprintf(stderr, "[editor] %s\n", error.c_str());
  }
  return 0;
}
