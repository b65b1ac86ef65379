#include "tools/levels/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/GameReset.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"

namespace levels {

namespace {

constexpr int kMaxRepairRounds = 6;

LevelRunOptions optionsFor(int level, bool challenge, uint32_t seed, const std::vector<int>& frames,
                           float maxSeconds) {
  LevelRunOptions o;
  o.level = level;
  o.challenge = challenge;
  o.seed = seed;
  o.maxSeconds = maxSeconds;
  for (int f : frames) o.touches.push_back(touchTime(f));
  return o;
}

bool realWins(const LevelRunResult& r, int wantedEnd) {
  return r.won && (wantedEnd < 0 || r.result == wantedEnd);
}

// Whether a run is as good as the plan promised: a win with the suns and hearts planned.
bool asGood(const LevelRunResult& r, int wantedEnd, const RunState& planned) {
  return realWins(r, wantedEnd) && r.suns >= planned.suns && r.hearts >= planned.hearts;
}

// Back to a fresh process after a run, as the level runner does: the next run must not see this
// one's record, player, level statics, clock or random numbers.
void forgetTheRun() {
  UserOptions::setIsOnChallenge(false);
  GameReset::resetAll();
}

}  // namespace

float touchTime(int frame) {
  // Half a frame early: the runner touches before the first frame whose level time has reached
  // the touch, which is then frame `frame` whatever the rounding of the level clock.
  return (float(frame) - 0.5f) * kFrame;
}

LevelRunResult playRecorded(const LevelRunOptions& options, std::vector<float>* path, int* torches,
                            int* landings) {
  LevelRunResult result;
  {
    engine::Harness harness;
    LevelRun run(harness, options);
    if (run.prepare()) {
      bool started = false;
      while (run.step()) {
        GameLayer* layer = run.layer();
        if (layer && layer->getElapsed() > 0) started = true;
        if (started && path) path->push_back(Player::getInstance()->getPositionY());
      }
      Player* player = Player::getInstance();
      if (torches) *torches = player->getLevelTorch();
      if (landings) {
        landings[0] = player->getLevelLeaf();
        landings[1] = player->getLevelPlane();
        landings[2] = player->getLevelUfo();
      }
    }
    result = run.result();
    forgetTheRun();
  }
  GameReset::resetAll();
  return result;
}

bool shootRun(const LevelRunOptions& options, const std::string& prefix,
              const std::vector<float>& times) {
  bool shot = false;
  {
    engine::HarnessOptions pictures;
    pictures.eglRenderer = true;
    engine::Harness harness(pictures);
    LevelRun run(harness, options);
    size_t next = 0;
    if (harness.hasPixels() && run.prepare()) {
      while (run.step() && next < times.size()) {
        GameLayer* layer = run.layer();
        if (layer && layer->getElapsed() >= times[next]) {
          char name[32];
          std::snprintf(name, sizeof name, "_%02.0fs.png", double(times[next]));
          shot = harness.screenshot(prefix + name) || shot;
          ++next;
        }
      }
    }
    forgetTheRun();
  }
  GameReset::resetAll();
  return shot;
}

BotResult playLevel(const Catalogue& catalogue, const std::string& assets, int level, int wantedEnd,
                    bool measureWindow) {
  BotResult out;
  out.level = level;
  out.wantedEnd = wantedEnd;
  auto file = loadLevel(assets + "/" + levelFileName(level, false), false);
  Course course = buildCourse(file, 0, catalogue, false);
  CourseModel model(course);
  const int maxFrames = int((course.length + 40) / kFrame);
  const float maxSeconds = course.length + 40;

  // Plans to try in turn: the default search, then wider and finer ones.
  const PlanGoal settings[] = {
      {wantedEnd, 0, 160, 2}, {wantedEnd, 0, 400, 1}, {wantedEnd, 0, 250, 3}};
  std::vector<int> best;
  RunState planned;
  for (const auto& goal : settings) {
    Plan plan = planCourse(model, goal);
    if (!plan.won) continue;
    std::vector<int> touches = centreTouches(model, plan.touches, goal, maxFrames);
    planned = replay(model, touches, maxFrames);
    if (!meetsGoal(planned, goal)) {
      touches = plan.touches;
      planned = plan.end;
    }
    LevelRunResult real = LevelRunner::run(optionsFor(level, false, 1, touches, maxSeconds));
    ++out.realRuns;
    // Repair: nudge the touches just before the point where the real run went wrong.
    for (int round = 0; round < kMaxRepairRounds && !asGood(real, wantedEnd, planned); ++round) {
      int failFrame = int(real.elapsed / kFrame);
      bool improved = false;
      std::vector<size_t> near;
      for (size_t i = 0; i < touches.size(); ++i) {
        if (touches[i] <= failFrame && touches[i] > failFrame - 150) near.push_back(i);
      }
      std::reverse(near.begin(), near.end());
      if (near.size() > 4) near.resize(4);
      for (size_t i : near) {
        for (int d : {2, -2, 4, -4, 7, -7}) {
          auto moved = touches;
          moved[i] += d;
          if ((i > 0 && moved[i] <= moved[i - 1]) ||
              (i + 1 < moved.size() && moved[i] >= moved[i + 1]))
            continue;
          LevelRunResult tryRun = LevelRunner::run(optionsFor(level, false, 1, moved, maxSeconds));
          ++out.realRuns;
          if (asGood(tryRun, wantedEnd, planned) ||
              (!realWins(real, wantedEnd) && tryRun.elapsed > real.elapsed + 0.5f)) {
            touches = moved;
            real = tryRun;
            improved = true;
            break;
          }
        }
        if (improved) break;
      }
      if (!improved) break;
    }
    if (realWins(real, wantedEnd) && (!out.won || real.suns > out.real.suns)) {
      out.won = true;
      out.real = real;
      best = touches;
    }
    if (asGood(real, wantedEnd, planned)) break;
  }
  if (!out.won) {
    out.real = LevelRunner::run(optionsFor(level, false, 1, best, maxSeconds));
    return out;
  }
  for (int f : best) out.touches.push_back(touchTime(f));
  out.jumps = int(best.size());
  int landings[3] = {0, 0, 0};
  out.real = playRecorded(optionsFor(level, false, 1, best, maxSeconds), &out.path, &out.torches,
                          landings);
  out.leaf = landings[0];
  out.plane = landings[1];
  out.ufo = landings[2];
  ++out.realRuns;
  // The route: where the player stood when it reached the level end.
  out.endY = out.path.empty() ? 0 : (out.path.back() - 160) / 53;

  if (measureWindow && !best.empty()) {
    // The touch the model finds tightest, measured on the real game: how far it can move each
    // way and the run still win.
    PlanGoal goal{wantedEnd, 0, 160, 2};
    auto windows = touchWindows(model, best, goal, maxFrames, 30);
    size_t tight = 0;
    for (size_t i = 1; i < windows.size(); ++i) {
      if (windows[i].earlier + windows[i].later < windows[tight].earlier + windows[tight].later)
        tight = i;
    }
    int reach[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      int dir = side == 0 ? -1 : 1;
      auto wins = [&](int k) {
        auto moved = best;
        moved[tight] += dir * k;
        if ((tight > 0 && moved[tight] <= moved[tight - 1]) ||
            (tight + 1 < moved.size() && moved[tight] >= moved[tight + 1])) {
          return false;
        }
        ++out.realRuns;
        return realWins(LevelRunner::run(optionsFor(level, false, 1, moved, maxSeconds)),
                        wantedEnd);
      };
      // Start from the model's figure and walk to the edge on the real game.
      int guess = dir < 0 ? windows[tight].earlier : windows[tight].later;
      int good = 0;
      if (guess > 0 && wins(guess)) {
        good = guess;
        while (good < 30 && wins(good + 1)) ++good;
      } else {
        for (int k = guess - 1; k >= 1; --k) {
          if (wins(k)) {
            good = k;
            break;
          }
        }
      }
      reach[side] = good;
    }
    out.window = reach[0] + reach[1] + 1;
    out.windowTouch = int(tight);
  }
  return out;
}

namespace {

struct Appearance {
  int frame;  // model frame in which the game made the object
  std::string name;
};

// Plays the challenge with the touches so far and notes every object as it appears on screen.
LevelRunResult watchChallenge(uint32_t seed, const std::vector<int>& touches, float seconds,
                              std::vector<Appearance>& seen) {
  seen.clear();
  LevelRunResult result;
  {
    engine::Harness harness;
    LevelRun run(harness, optionsFor(0, true, seed, touches, seconds));
    if (run.prepare()) {
      std::set<const void*> before;
      while (run.step()) {
        GameLayer* layer = run.layer();
        if (!layer) continue;
        int frame = int(std::lround(layer->getElapsed() / kFrame)) - 1;
        std::set<const void*> now;
        for (engine::Node* node :
             {layer->getObjectNodeA(), layer->getObjectNodeB(), layer->getCommonNode()}) {
          if (!node) continue;
          for (const auto& child : node->getChildren()) {
            auto* object = dynamic_cast<GameObject*>(child.get());
            if (!object || object->getObjectName() == "GroundRainbow") continue;
            now.insert(object);
            if (!before.count(object)) seen.push_back({frame, object->getObjectName()});
          }
        }
        before.swap(now);
      }
    }
    result = run.result();
    forgetTheRun();
  }
  GameReset::resetAll();
  return result;
}

// The frame offset from a list's start at which each of its records is made.
std::vector<int> offsetsOf(const Course& list) {
  std::vector<int> out;
  for (const auto& o : list.objects) out.push_back(int(std::ceil(o.time / kFrame - 1e-3)));
  return out;
}

}  // namespace

BotResult playChallenge(const Catalogue& catalogue, const std::string& assets, uint32_t seed,
                        float seconds) {
  BotResult out;
  out.challenge = true;
  out.seed = seed;
  auto file = loadLevel(assets + "/" + levelFileName(0, true), true);
  std::vector<Course> lists;
  for (size_t k = 0; k < file.scripts.size(); ++k)
    lists.push_back(buildCourse(file, k, catalogue, false));
  if (lists.empty()) return out;
  const int wanted = int(seconds / kFrame) + 1;
  std::vector<int> touches;
  std::vector<Appearance> seen;
  std::vector<int> best;
  for (int round = 0; round < 16; ++round) {
    LevelRunResult real = watchChallenge(seed, touches, seconds + 1, seen);
    ++out.realRuns;
    if (real.result == LevelRunResult::kUnfinished && real.elapsed >= seconds) {
      // Alive: keep the run with the fewest hits, and plan once more over all it saw while
      // hits remain (the last lists were planned with less of the course in view).
      if (!out.won || real.hits < out.real.hits) {
        out.real = real;
        best = touches;
      }
      out.won = true;
      if (real.hits == 0 || round >= 9) break;
    } else if (!out.won) {
      out.real = real;
      best = touches;
    }
    // Which lists came, and when: each list starts the frame after the previous one's last
    // object appeared; the list is the one whose objects match what appeared.
    Course whole = buildCourse(file, 0, catalogue, true);
    whole.objects.resize(1);  // the rainbow ground
    int start = 0;
    size_t at = 0;
    int covered = 0;
    while (at < seen.size() && start < wanted) {
      size_t bestList = 0;
      int bestScore = -1;
      for (size_t k = 0; k + 1 < lists.size() || (k == 0 && lists.size() == 1); ++k) {
        auto offsets = offsetsOf(lists[k]);
        int score = 0;
        for (size_t j = 0; j < offsets.size(); ++j) {
          for (size_t i = at; i < seen.size() && seen[i].frame <= start + offsets[j] + 2; ++i) {
            if (seen[i].name == file.scripts[k].records[j].name &&
                std::abs(seen[i].frame - (start + offsets[j])) <= 1) {
              ++score;
              break;
            }
          }
        }
        if (score > bestScore) {
          bestScore = score;
          bestList = k;
        }
      }
      auto offsets = offsetsOf(lists[bestList]);
      std::vector<bool> used(seen.size(), false);
      for (size_t j = 0; j < lists[bestList].objects.size(); ++j) {
        CourseObject o = lists[bestList].objects[j];
        // The frame it was seen appearing when it was, else the frame the list clock gives.
        int made = start + offsets[j];
        for (size_t i = at; i < seen.size() && seen[i].frame <= made + 2; ++i) {
          if (!used[i] && seen[i].name == file.scripts[bestList].records[j].name &&
              std::abs(seen[i].frame - made) <= 2) {
            made = seen[i].frame;
            used[i] = true;
            break;
          }
        }
        offsets[j] = made - start;
        o.time = (float(made) - 0.5f) * kFrame;
        whole.objects.push_back(o);
      }
      int end = start + offsets.back();
      while (at < seen.size() && seen[at].frame <= end) ++at;
      start = end + 1;
      covered = start;
    }
    CourseModel model(whole);
    PlanGoal goal;
    goal.surviveFrames = std::min(wanted, covered + 60);
    goal.beamWidth = 200;
    Plan plan = planCourse(model, goal);
    if (!plan.won) break;
    if (plan.touches == touches && round > 0) break;  // nothing new learned
    touches = plan.touches;
  }
  for (int f : best) out.touches.push_back(touchTime(f));
  out.jumps = int(best.size());
  return out;
}

}  // namespace levels
