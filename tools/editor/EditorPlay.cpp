#include "tools/editor/EditorPlay.h"

#include <algorithm>
#include <cmath>

#include "app/GameReset.h"
#include "engine/resources/Files.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/ScreenMetrics.h"
#include "tools/editor/LevelRoot.h"

namespace editor {

namespace {

constexpr double kLeftEdge = -3;  // course metres left of the player's column still on screen

}  // namespace

std::string courseFrom(const EditorModel& model, double fromD) {
  if (fromD <= 0) return model.text();
  const CourseLayout& layout = model.layout();
  const double start = clockAt(model, fromD);
  std::string out = "speed " + formatNumber(layout.speed) + "\n";
  if (layout.dark) out += "dark\n";
  for (const auto& o : layout.objects) {
    if (o.list >= 0) continue;
    // Where it stands on the screen when the clock starts (an object of its own speed too).
    double x = kPlayerX + o.speed * (o.arrival - start);
    if (o.name != "Dark" && x + o.width < kPlayerX + kLeftEdge) continue;
    const ObjectLine& line = model.source().lines[o.line].object;
    ObjectLine cut = line;
    cut.where = formatNumber(o.d);
    cut.height = formatNumber(o.top);
    cut.comment.clear();
    if (o.platform && o.type != 5) cut.length = formatNumber(o.width);
    out += writeObjectLine(cut) + "\n";
  }
  return out;
}

double clockAt(const EditorModel& model, double fromD) {
  double speed = model.layout().speed > 0 ? model.layout().speed : 3;
  return std::round(std::max(0.0, fromD) / speed * 100) / 100;
}

EditorPlay::EditorPlay(engine::Harness& harness, Setup setup)
    : harness_(harness), setup_(std::move(setup)) {
  workDir_ = makeWorkDirectory("zb-edit-play");
  root_ = workDir_ + "/root";
}

EditorPlay::~EditorPlay() {
  if (started_) {
    run_.reset();
    UserOptions::setIsOnChallenge(false);
    GameReset::resetAll();
    engine::Files::getInstance()->setResourceRoot(savedRoot_);
  }
  if (!workDir_.empty()) removeTree(workDir_);
}

bool EditorPlay::start(const EditorModel& model, double fromD, std::string& error) {
  // The point the clock's hundredths give, so the drawn run and the level time agree.
  startTime_ = clockAt(model, fromD);
  from_ = startTime_ * (model.layout().speed > 0 ? model.layout().speed : 3);
  if (workDir_.empty() || !linkLevelRoot(setup_.assets, root_, setup_.level)) {
    error = "no folder to play in";
    return false;
  }
  error = compileLevelText(setup_.python, setup_.compiler, courseFrom(model, from_), workDir_,
                           levelFileIn(root_, setup_.level), startTime_);
  if (!error.empty()) return false;
  auto* files = engine::Files::getInstance();
  savedRoot_ = files->getResourceRoot();
  files->setResourceRoot(root_);
  started_ = true;
  LevelRunOptions options;
  options.level = setup_.level;
  options.maxSeconds = float(model.layout().length) + 40;
  options.startSeconds = float(startTime_);
  run_ = std::make_unique<LevelRun>(harness_, options);
  if (!run_->prepare()) {
    error = "the level did not open";
    return false;
  }
  return true;
}

bool EditorPlay::step() {
  if (!run_) return false;
  bool going = run_->step();
  GameLayer* layer = run_->layer();
  if (layer && layer->getElapsed() > float(startTime_)) {
    // The player stands in the play space's design points, 53 to the metre, with the course's 0
    // at the design window's middle, whatever the window.
    float middle = ScreenMetrics::kDesignHeight / 2;
    path_.push_back((Player::getInstance()->getPositionY() - middle) / 53.0f);
  }
  return going;
}

void EditorPlay::touch() {
  if (run_) run_->touch();
}

LevelRunResult EditorPlay::result() const { return run_ ? run_->result() : LevelRunResult{}; }

}  // namespace editor
