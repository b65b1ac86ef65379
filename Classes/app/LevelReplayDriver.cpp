/*
 * Plays recorded events into a running level and records new ones from it, both by watching the
 * level layer from frame to frame. The two sides count play frames alike: an offset for the
 * attempts before a revive plus the frames of the layer now running. A change of layer pointer
 * tells them that a level was opened, revived or left. They depend on being called around every
 * frame, and the recorder around every touch too, because they compare the state before with the
 * state after.
 */
#include "app/LevelReplayDriver.h"

#include <cstdio>

#include "app/LevelReplay.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"

namespace {

// The clock is installed as a plain function that carries no data, so the time it returns is kept
// here.
std::time_t gReplayClock = 0;
std::time_t replayClock() { return gReplayClock; }

constexpr int kSlowMotionItem = 1;
constexpr int kFirstUpgradeItem = Player::kJumpItem;

}  // namespace

// A scene without the tagged child, or with a child of another type, gives null, so callers must
// allow for it on other pages.
GameLayer* runningGameLayer() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  return dynamic_cast<GameLayer*>(scene->getChildByTag(GameLayer::kLayerTag));
}

// --- ReplaySchedule ----------------------------------------------------------------------------

void ReplaySchedule::prepareRecord(const LevelRunOptions& run) {
  if (const std::optional<LevelRunRecord>& record = run.record) {
    // Item ids start at 1 and the array at 0. setItemCount() is handed the difference: with 5 held
    // and 2 wanted it gets -3.
    for (int item = kSlowMotionItem; item <= GameLayer::kItemSlots; ++item) {
      const int wanted = record->items[item - kSlowMotionItem];
      UserOptions::setItemCount(item, wanted - UserOptions::getItemCount(item));
    }
    const int upgrades[] = {record->jumpUpgrade, record->heartUpgrade};
    // Walks from the jump id to the heart id over a two-entry array, so the two ids must stay next
    // to each other in this order.
    for (int item = kFirstUpgradeItem; item <= Player::kHeartItem; ++item) {
      const int wanted = upgrades[item - kFirstUpgradeItem];
      UserOptions::setItemCount(item, wanted - UserOptions::getItemCount(item));
    }
  }
  // Each revive costs a heart; hearts change nothing else in a run.
  const int hearts = int(run.revives.size());
  // Only raised, not lowered: two revives with one heart held sets 2, while five hearts stay five.
  if (UserOptions::getGameCoins() < hearts) UserOptions::setGameCoins(hearts);
  if (run.randomState) ParseUtils::setRandomState(*run.randomState);
}

// A level lost at 2882 and now at frame 10 of its revived attempt gives 2892. Adding the old
// layer's frames while the revive is pending would count 2882 twice.
int ReplaySchedule::playFrames(const GameLayer* layer) const {
  // While a revive is pending the lost level's frames are already counted in the offset.
  return playOffset_ + (layer && !revivePending_ ? layer->getPlayFrames() : 0);
}

// A null layer between two scenes keeps the revive pending; the next layer that appears completes
// it and moves on to the next revive.
void ReplaySchedule::adopt(GameLayer* layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (revivePending_ && layer) {
    revivePending_ = false;
    ++nextRevive_;
  }
  framesSinceEnd_ = -1;
}

void ReplaySchedule::beforeFrame(GameLayer* layer, const std::function<void()>& touch) {
  adopt(layer);
  if (!layer) return;
  const float now = layer->getElapsed();
  // A loop, so that all touches that have come due are made before this frame, even several at
  // once.
  while (nextTouch_ < run_.touches.size() && run_.touches[nextTouch_] <= now) {
    touch();
    ++nextTouch_;
  }
  const int frame = playFrames(layer);
  while (nextTouchFrame_ < run_.touchFrames.size() && run_.touchFrames[nextTouchFrame_] <= frame) {
    touch();
    ++nextTouchFrame_;
  }
  while (nextUse_ < run_.itemUses.size() && run_.itemUses[nextUse_].frame <= frame) {
    engine::Node* menu = layer->getChildByTag(GameLayer::kHudMenuTag);
    const int item = run_.itemUses[nextUse_].item;
    // The item's button, pressed as a finger would; before the display is up there is none.
    if (engine::Node* button =
            menu ? menu->getChildByTag(GameLayer::kItemButtonTagBase + item) : nullptr) {
      layer->useItem(button);
    }
    // Moves on even when no button was found, so a use that could not be made is dropped and not
    // tried again.
    ++nextUse_;
  }
}

bool ReplaySchedule::afterFrame(GameLayer* layer) {
  adopt(layer);
  // The lost layer may still be running here; returning early keeps it from being revived a second
  // time.
  if (revivePending_) return true;
  if (!layer || !layer->hasRunEnded() || !layer->runWasLost() ||
      nextRevive_ >= run_.revives.size()) {
    return false;
  }
  const LevelRunRevive& revive = run_.revives[nextRevive_];
  // The count starts at -1, so the first frame after the loss makes it 0. With 95 waited frames
  // the revive comes when it reaches 95.
  if (++framesSinceEnd_ < revive.waited) return true;
  // Must be read before the pending flag is set, since playFrames() leaves out the layer's frames
  // from then on. A mismatch is logged and the revive still goes ahead.
  const int lostAt = playFrames(layer);
  if (lostAt != revive.lostAt) {
    engine::logDebug("Replay", "lost at play frame %d; the replay revives the loss at %d", lostAt,
                     revive.lostAt);
  }
  playOffset_ = lostAt;
  revivePending_ = true;
  layer->reviveClick(nullptr);
  return true;
}

// --- ReplayRecorder ----------------------------------------------------------------------------

void ReplayRecorder::beforeTouch() {
  Player* player = Player::getInstance();
  GameLayer* layer = runningGameLayer();
  modeBefore_ = player ? player->getMode() : 0;
  speedBefore_ = player ? player->getVerticalSpeed() : 0;
  // Taken before the touch, as the replay makes its touch before the frame of this number.
  frameBefore_ = playOffset_ + (layer ? layer->getPlayFrames() : 0);
}

void ReplayRecorder::afterTouch() {
  Player* player = Player::getInstance();
  GameLayer* layer = runningGameLayer();
  if (!open_ || !player || layer != layer_) return;
  // A jump sets the mode or the vertical speed; a touch that did neither changed nothing.
  if (player->getMode() != modeBefore_ || player->getVerticalSpeed() != speedBefore_) {
    run_.touchFrames.push_back(frameBefore_);
    changed_ = true;
  }
}

void ReplayRecorder::beforeFrame() {
  GameLayer* layer = runningGameLayer();
  if (!open_ || !layer || layer != layer_) return;
  // An item spent starts its effect; one still running cannot be spent again.
  for (int item = 1; item <= GameLayer::kItemSlots; ++item) {
    // A counter going from below 1 to 1 or more since the last frame marks an item spent in
    // between.
    if (itemCountersAfterFrame_[item - 1] < 1 && layer->getItemCounter(item) >= 1) {
      run_.itemUses.push_back({item, playOffset_ + layer->getPlayFrames()});
      changed_ = true;
    }
    // Stored at once, so a second call before the next frame would not record the same item again.
    itemCountersAfterFrame_[item - 1] = layer->getItemCounter(item);
  }
}

void ReplayRecorder::afterFrame() {
  GameLayer* layer = runningGameLayer();
  if (layer != layer_) {
    // The lost panel's revive opens the same level with the continue pending: the same run.
    const bool revived = open_ && layer && lastLost_ && !run_.challenge &&
                         layer->getLevelIndex() == lastLevel_ &&
                         UserOptions::getContinueTime() > 0;
    if (revived) {
      // Uses values saved from the last frame because the old layer may be gone. A loss at 2882
      // after 95 frames records 2882:95 and makes the offset 2882; the offset must grow after the
      // push, or the frames would count twice.
      run_.revives.push_back({playOffset_ + lastPlayFrames_, framesSinceEnd_});
      playOffset_ += lastPlayFrames_;
      changed_ = true;
    } else {
      // The run is being left, so anything added since its last write is saved before `run_` is
      // replaced.
      if (open_ && changed_) write();
      open_ = false;
      if (layer) {
        run_ = LevelRunOptions();
        run_.level = layer->getLevelIndex();
        run_.challenge = UserOptions::isOnChallenge();
        run_.randomState = layer->getRandomAtBuild();
        LevelRunRecord record;
        for (int item = 1; item <= GameLayer::kItemSlots; ++item) {
          record.items[item - 1] = UserOptions::getItemCount(item);
        }
        record.jumpUpgrade = UserOptions::getItemCount(Player::kJumpItem);
        record.heartUpgrade = UserOptions::getItemCount(Player::kHeartItem);
        run_.record = record;
        open_ = true;
        // A new run counts as changed, so it is written even if it is left without a single touch.
        changed_ = true;
        runWritten_ = false;
        playOffset_ = 0;
      }
    }
    layer_ = layer;
    framesSinceEnd_ = -1;
  }
  if (!layer) return;
  for (int item = 1; item <= GameLayer::kItemSlots; ++item) {
    itemCountersAfterFrame_[item - 1] = layer->getItemCounter(item);
  }
  lastPlayFrames_ = layer->getPlayFrames();
  lastLevel_ = layer->getLevelIndex();
  lastLost_ = layer->hasRunEnded() && layer->runWasLost();
  // The order matters: frames are counted only once the run has ended, and the write happens on
  // the first of them, when the count goes from -1 to 0.
  if (layer->hasRunEnded() && ++framesSinceEnd_ == 0 && open_) write();
}

void ReplayRecorder::finish() {
  if (open_ && changed_) write();
}

std::string ReplayRecorder::pathOf(int run) const {
  if (run <= 1) return path_;
  const size_t slash = path_.find_last_of('/');
  size_t dot = path_.find_last_of('.');
  // A dot before the last slash belongs to a folder: "my.dir/run" becomes "my.dir/run-2", while
  // "runs/a.txt" becomes "runs/a-2.txt".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path_.size();
  return path_.substr(0, dot) + "-" + std::to_string(run) + path_.substr(dot);
}

void ReplayRecorder::write() {
  // Cleared before the attempt, so finish() does not repeat a failed write unless something was
  // added since.
  changed_ = false;
  // Runs that were never written (a write that failed) do not take a file name.
  const int number = written_ + (runWritten_ ? 0 : 1);
  std::string error;
  const std::string path = pathOf(number);
  if (!LevelReplay::write(path, run_, error)) {
    engine::logWarning("Replay", "%s", error.c_str());
    return;
  }
  // Counted once per run; writing again after a revive reuses the same number and so replaces the
  // same file.
  if (!runWritten_) ++written_;
  runWritten_ = true;
  engine::logDebug("Replay", "run of level %d written to %s", run_.level, path.c_str());
}

// --- ReplayPlayer ------------------------------------------------------------------------------

void ReplayPlayer::start() {
  gReplayClock = LevelRun::clockForSeed(run_.seed);
  ParseUtils::setClock(&replayClock);
  ParseUtils::resetRandomForTests();
  UserOptions::setIsOnChallenge(run_.challenge);
  // Comes after the random reset, so a random state in the replay is not undone by it, and before
  // the page jump, so the level is built from this record.
  ReplaySchedule::prepareRecord(run_);
  PageUtils::jumpPage(PAGE_GAME, run_.level);
}

void ReplayPlayer::beforeFrame(const std::function<void()>& tap) {
  schedule_.beforeFrame(runningGameLayer(), tap);
}

// The result, whether a lost run still waits for its revive, is not needed here.
void ReplayPlayer::afterFrame() { schedule_.afterFrame(runningGameLayer()); }
