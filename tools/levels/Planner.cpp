/*
 * Finds touch frames by simulating many runs side by side, then measures and centres them.
 * planCourse advances a beam of states frame by frame, each waiting or touching, and the best run
 * becomes the Plan. replay turns the frames back into a run, and the window functions call it
 * again for each shifted touch. This agrees with the search only while both touch before stepping
 * the same frame number. meetsGoal decides success for all of them.
 */
#include "tools/levels/Planner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

namespace levels {

namespace {

// A run's touches, newest first. Runs that branch from one state share the older nodes, so adding
// a touch costs one node instead of a copy of the whole history.
struct TouchList {
  int frame;
  std::shared_ptr<const TouchList> before;
};

struct Node {
  RunState state;
  std::shared_ptr<const TouchList> touches;
  double score = 0;
};

// Ranks unfinished runs for the beam. A hit costs as much as three hearts gain: 2 suns, 1 heart
// and 1 hit give 2,000,000 + 100,000 - 300,000 = 1,800,000 before health. Jumps and standing are
// small enough to act as tie-breakers.
double scoreOf(const RunState& s) {
  return s.suns * 1e6 + s.hearts * 1e5 - s.hits * 3e5 + s.player.hp * 1e4 - s.jumps * 10.0 +
         (s.player.standing ? 5 : 0);
}

// Hashes what makes two states count as the same situation within one frame. Score terms such as
// jumps and hits are left out, so runs that differ only there merge and the better score survives.
uint64_t keyOf(const RunState& s) {
  const auto& p = s.player;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
  mix(p.mode);
  mix(p.pedal);
  mix(p.standing);
  mix(p.sprung);
  mix(p.hp);
  mix(p.hurting ? int(p.hurtClock * 10) : -1);
  // Coarse steps let near-equal states merge: heights 98 and 100 both round to 33, while 101 gives
  // 34. Finer steps would fill the beam with almost identical runs.
  mix(int64_t(std::lround(p.y / 3)));
  mix(int64_t(std::lround(p.v * 2)));
  mix(s.suns);
  mix(s.hearts);
  for (const auto& o : s.live) {
    // Objects that merely scroll are not mixed in, so they never keep two states apart.
    if (o.breaking || o.gliding || !o.scrolling || o.springFrames > 0) {
      mix(o.index);
      mix(int64_t(o.y));
      mix(o.springFrames);
    }
  }
  return h;
}

std::vector<int> toVector(const std::shared_ptr<const TouchList>& list) {
  std::vector<int> out;
  for (auto* t = list.get(); t; t = t->before.get()) out.push_back(t->frame);
  std::reverse(out.begin(), out.end());
  return out;
}

// Ranks finished runs strictly in this order, so a later field counts only when all earlier ones
// are equal. Equal runs return false, and the win found first stays.
bool better(const RunState& a, const RunState& b) {
  if (a.suns != b.suns) return a.suns > b.suns;
  if (a.hearts != b.hearts) return a.hearts > b.hearts;
  if (a.hits != b.hits) return a.hits < b.hits;
  return a.jumps < b.jumps;
}

}  // namespace

bool meetsGoal(const RunState& s, const PlanGoal& goal) {
  // A survival goal ignores endKind and needs no level end, only enough frames without dying.
  if (goal.surviveFrames > 0) return !s.dead && s.frame >= goal.surviveFrames;
  return s.won && (goal.endKind < 0 || s.endKind == goal.endKind);
}

Plan planCourse(const CourseModel& model, const PlanGoal& goal) {
  Plan plan;
  std::vector<Node> beam{{model.start(), nullptr, 0}};
  // The extra 40 seconds leave time to reach the level end after the last object; the limit also
  // stops runs that never end.
  int maxFrames =
      goal.surviveFrames > 0 ? goal.surviveFrames : int((model.course().length + 40) / kFrame);
  std::vector<Node> next;
  std::unordered_map<uint64_t, size_t> seen;
  bool haveWin = false;
  Node bestWin;
  for (int frame = 0; frame < maxFrames && !beam.empty(); ++frame) {
    next.clear();
    seen.clear();
    // Steps one candidate and files it: dead runs are dropped, finished ones compete for bestWin,
    // and the rest merge into `next` by key.
    auto offer = [&](Node&& n) {
      model.step(n.state);
      if (n.state.dead) return;
      if (n.state.won) {
        if (meetsGoal(n.state, goal) && (!haveWin || better(n.state, bestWin.state))) {
          bestWin = std::move(n);
          haveWin = true;
        }
        // A finished run leaves the search even when it reached the wrong end, so it takes no
        // place in the beam.
        return;
      }
      n.score = scoreOf(n.state);
      uint64_t key = keyOf(n.state);
      auto it = seen.find(key);
      if (it == seen.end()) {
        // Stores an index, not a pointer, because `next` may reallocate as it grows.
        seen.emplace(key, next.size());
        next.push_back(std::move(n));
      } else if (n.score > next[it->second].score) {
        next[it->second] = std::move(n);
      }
    };
    for (auto& n : beam) {
      // The touching copy must be made before the waiting branch, which moves `n` away.
      if (frame % goal.touchEvery == 0 && model.canJump(n.state)) {
        Node t = n;
        model.touch(t.state);
        // Records the frame number before the step, the same number replay compares with.
        t.touches = std::make_shared<const TouchList>(TouchList{n.state.frame, n.touches});
        offer(std::move(t));
      }
      offer(std::move(n));
    }
    plan.framesReached = frame + 1;
    if (next.size() > size_t(goal.beamWidth)) {
      std::partial_sort(next.begin(), next.begin() + goal.beamWidth, next.end(),
                        [](const Node& a, const Node& b) { return a.score > b.score; });
      next.resize(goal.beamWidth);
    }
    beam.swap(next);
    // A win is taken once no state still in the beam could beat it on suns.
    if (haveWin) {
      bool canBeat = false;
      for (const auto& n : beam) canBeat = canBeat || better(n.state, bestWin.state);
      if (!canBeat) break;
    }
  }
  // Survivors are not marked as won, so the best one is picked from the last beam. An empty beam
  // means that every run died.
  if (goal.surviveFrames > 0 && !beam.empty()) {
    auto best = std::max_element(beam.begin(), beam.end(),
                                 [](const Node& a, const Node& b) { return a.score < b.score; });
    bestWin = *best;
    haveWin = meetsGoal(bestWin.state, goal);
  }
  if (haveWin) {
    plan.won = true;
    plan.touches = toVector(bestWin.touches);
    plan.end = bestWin.state;
  }
  return plan;
}

RunState replay(const CourseModel& model, const std::vector<int>& touches, int maxFrames,
                std::vector<float>* path) {
  RunState s = model.start();
  size_t next = 0;
  while (s.frame < maxFrames && !s.dead && !s.won) {
    // `touches` must be ascending. A frame already passed is skipped without effect, so one late
    // entry cannot block those after it.
    while (next < touches.size() && touches[next] <= s.frame) {
      if (touches[next] == s.frame) model.touch(s);
      ++next;
    }
    model.step(s);
    if (path) path->push_back(s.player.y);
  }
  return s;
}

// Jumps are not compared: a moved touch may change their number as long as suns, hearts and hits
// are no worse.
static bool keeps(const RunState& s, const PlanGoal& goal, const RunState* keep) {
  if (!meetsGoal(s, goal)) return false;
  return !keep || (s.suns >= keep->suns && s.hearts >= keep->hearts && s.hits <= keep->hits);
}

static TouchWindow windowOf(const CourseModel& model, const std::vector<int>& touches, size_t i,
                            const PlanGoal& goal, int maxFrames, int limit, const RunState* keep) {
  TouchWindow w{touches[i], 0, 0};
  for (int dir : {-1, 1}) {
    for (int k = 1; k <= limit; ++k) {
      auto moved = touches;
      moved[i] += dir * k;
      // A touch must stay strictly between its neighbours. With touches 10, 20 and 24, the middle
      // one can move at most 3 later, to 23.
      if ((i > 0 && moved[i] <= moved[i - 1]) || (i + 1 < moved.size() && moved[i] >= moved[i + 1]))
        break;
      // Stops at the first failure, so the window is one unbroken range around the touch. Each try
      // replays the run from the start, up to twice `limit` per touch.
      if (!keeps(replay(model, moved, maxFrames), goal, keep)) break;
      (dir < 0 ? w.earlier : w.later) = k;
    }
  }
  return w;
}

std::vector<int> centreTouches(const CourseModel& model, std::vector<int> touches,
                               const PlanGoal& goal, int maxFrames) {
  // The outcome of the untouched plan is the yardstick for every move, so quality cannot slip a
  // little with each one.
  RunState base = replay(model, touches, maxFrames);
  if (!meetsGoal(base, goal)) return touches;
  for (size_t i = 0; i < touches.size(); ++i) {
    auto w = windowOf(model, touches, i, goal, maxFrames, 30, &base);
    // Frame 100 with 2 earlier and 7 later moves by 5 / 2 = 2 to 102, near the middle of 98..107.
    // The new frame lies inside the tested window, and the next touch is measured with this one
    // already moved.
    touches[i] += (w.later - w.earlier) / 2;
  }
  return touches;
}

std::vector<TouchWindow> touchWindows(const CourseModel& model, const std::vector<int>& touches,
                                      const PlanGoal& goal, int maxFrames, int limit,
                                      const RunState* keep) {
  std::vector<TouchWindow> windows;
  for (size_t i = 0; i < touches.size(); ++i) {
    // Unlike in centreTouches, nothing moves between the calls, so each window holds with all
    // other touches in place.
    windows.push_back(windowOf(model, touches, i, goal, maxFrames, limit, keep));
  }
  return windows;
}

}  // namespace levels
