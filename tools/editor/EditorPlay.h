// EditorPlay: the real game played from the editor, from the level's start or from a point of
// the course.
//
// The level as it stands in the editor (saved or not) is compiled into a resource root of its
// own and opened with the level runner inside the editor's harness. Played from a point, the
// level clock starts at the time that point passes the player's column: what has left the
// screen by then is left out, what is on screen is there from the first frame where it would
// stand at that time, the rest comes when it comes in the whole level, and the falling player
// lands on the platform under the point. The progress bar and every object that goes by the
// level clock read the same times as in the whole level. The player's feet are noted every
// frame, for the editor to draw the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/LevelRunner.h"
#include "tools/editor/EditorModel.h"

namespace engine {
class Harness;
}

namespace editor {

// The source of the course from `fromD` on, every position written out in course metres (the
// objects that have gone off the screen's left edge by then left out).
std::string courseFrom(const EditorModel& model, double fromD);
// The level time at which course point `fromD` passes the player's column, to the hundredth
// of a second the level file keeps.
double clockAt(const EditorModel& model, double fromD);

class EditorPlay {
 public:
  struct Setup {
    std::string assets, compiler, python = "/usr/bin/python3";
    int level = 0;
  };
  EditorPlay(engine::Harness& harness, Setup setup);
  ~EditorPlay();

  // False with `error` when the level does not compile or open.
  bool start(const EditorModel& model, double fromD, std::string& error);
  // One frame of the run; false once it has ended.
  bool step();
  // The player's touch.
  void touch();
  // The course metre and the level time the run started at.
  double from() const { return from_; }
  double startTime() const { return startTime_; }
  // The player's feet, course metres above the screen's middle, per frame of level time.
  const std::vector<float>& path() const { return path_; }
  LevelRunResult result() const;

 private:
  engine::Harness& harness_;
  Setup setup_;
  std::string workDir_, root_, savedRoot_;
  std::unique_ptr<LevelRun> run_;
  std::vector<float> path_;
  double from_ = 0, startTime_ = 0;
  bool started_ = false;
};

}  // namespace editor
