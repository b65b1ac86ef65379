// Planner: searches the course model for touch times that win a level.
//
// A beam search over frames: every state may wait or touch, states that reach the same
// situation are merged, and the most promising few hundred go on. Promise is suns first, then
// hearts, then fewest hits and jumps, so the plan found takes every sun it can reach. A plan is
// a list of frame numbers: a touch before that frame of level time.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/CourseModel.h"

namespace levels {

struct PlanGoal {
  int endKind = -1;       // -1: any level end; 0, 1, 2: only that one counts as a win
  int surviveFrames = 0;  // >0: a run that is alive after this many frames wins (challenge)
  int beamWidth = 160;
  int touchEvery = 2;  // touches are tried on every n-th frame
};

struct Plan {
  bool won = false;
  std::vector<int> touches;
  RunState end;
  int framesReached = 0;  // how far the best run got when nothing won
};

Plan planCourse(const CourseModel& model, const PlanGoal& goal);
// Replays touches on the model; `path` (when given) receives the player's height per frame.
RunState replay(const CourseModel& model, const std::vector<int>& touches, int maxFrames,
                std::vector<float>* path = nullptr);
bool meetsGoal(const RunState& s, const PlanGoal& goal);

// How many frames each touch could come earlier and later and the run still meet the goal.
struct TouchWindow {
  int frame = 0, earlier = 0, later = 0;
};
// `keep` (when given) must also hold for a moved touch to count.
std::vector<TouchWindow> touchWindows(const CourseModel& model, const std::vector<int>& touches,
                                      const PlanGoal& goal, int maxFrames, int limit = 12,
                                      const RunState* keep = nullptr);
// Moves each touch to the middle of the frames in which the run still wins with the same suns
// and hearts and no more hits: a search finds the earliest touch that works, a player aims for
// the middle.
std::vector<int> centreTouches(const CourseModel& model, std::vector<int> touches,
                               const PlanGoal& goal, int maxFrames);

}  // namespace levels
