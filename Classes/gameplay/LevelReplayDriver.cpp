/*
 * Records the touches of a running level and feeds recorded ones back in at their level times. The
 * recorder compares the player before and after a touch, keeps those that had an effect, and
 * writes the run when it ends, when the layer changes or on finish. The replaying side sets clock,
 * random state and challenge flag, opens the level, then taps as the level clock reaches each
 * stored time.
 */
#include "gameplay/LevelReplayDriver.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/LevelReplay.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"

namespace {

// A global because the clock is handed over as a plain function, which can carry no state of its
// own.
std::time_t gReplayClock = 0;
std::time_t replayClock() { return gReplayClock; }

}  // namespace

GameLayer* runningGameLayer() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  return dynamic_cast<GameLayer*>(scene->getChildByTag(GameLayer::kLayerTag));
}

// --- ReplayRecorder ----------------------------------------------------------------------------

void ReplayRecorder::beforeTouch() {
  Player* player = Player::getInstance();
  GameLayer* layer = runningGameLayer();
  modeBefore_ = player ? player->getMode() : 0;
  speedBefore_ = player ? player->getVerticalSpeed() : 0;
  elapsedBefore_ = layer ? layer->getElapsed() : 0;
}

void ReplayRecorder::afterTouch() {
  Player* player = Player::getInstance();
  GameLayer* layer = runningGameLayer();
  if (!open_ || !player || layer != layer_) return;
  // A jump sets the mode or the vertical speed; a touch that did neither changed nothing.
  if (player->getMode() != modeBefore_ || player->getVerticalSpeed() != speedBefore_) {
    // Stores the level time read before the touch, not after it.
    run_.touches.push_back(elapsedBefore_);
  }
}

void ReplayRecorder::afterFrame() {
  GameLayer* layer = runningGameLayer();
  if (layer != layer_) {
    flush();
    layer_ = layer;
    if (layer) {
      run_ = LevelRunOptions();
      run_.level = layer->getLevelIndex();
      run_.challenge = UserOptions::isOnChallenge();
      open_ = true;
    }
  }
  if (open_ && layer && layer->hasRunEnded()) flush();
}

void ReplayRecorder::finish() { flush(); }

std::string ReplayRecorder::nextPath() const {
  if (written_ == 0) return path_;
  const size_t slash = path_.find_last_of('/');
  size_t dot = path_.find_last_of('.');
  // A dot before the last slash belongs to a folder: for the second run "a.b/run" becomes
  // "a.b/run-2", and "run.txt" becomes "run-2.txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path_.size();
  return path_.substr(0, dot) + "-" + std::to_string(written_ + 1) + path_.substr(dot);
}

void ReplayRecorder::flush() {
  if (!open_) return;
  // Cleared first, so a run is tried once even if the write fails; written_ then stays put and the
  // next run reuses the name.
  open_ = false;
  std::string error;
  const std::string path = nextPath();
  if (!LevelReplay::write(path, run_, error)) {
    engine::logWarning("Replay", "%s", error.c_str());
    return;
  }
  ++written_;
  engine::logDebug("Replay", "run of level %d written to %s", run_.level, path.c_str());
}

// --- ReplayPlayer ------------------------------------------------------------------------------

void ReplayPlayer::start() {
  gReplayClock = LevelRun::clockForSeed(run_.seed);
  ParseUtils::setClock(&replayClock);
  ParseUtils::resetRandomForTests();
  UserOptions::setIsOnChallenge(run_.challenge);
  PageUtils::jumpPage(PAGE_GAME, run_.level);
}

void ReplayPlayer::beforeFrame(const std::function<void()>& tap) {
  GameLayer* layer = runningGameLayer();
  if (!layer) return;
  // Several touches can fall due in one frame, hence the loop; one at 0.5 fires on the first frame
  // whose elapsed time is 0.5 or more.
  while (next_ < run_.touches.size() && run_.touches[next_] <= layer->getElapsed()) {
    tap();
    ++next_;
  }
}
