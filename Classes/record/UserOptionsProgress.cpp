// Progress: level records and the new-record rule, best scores, trophies, lifetime statistics
// and the flow values screens pass to each other (a RunFlow).
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "record/RecordTexts.h"
#include "record/SaturatingMath.h"
#include "record/UserOptions.h"
#include "record/UserOptionsKeys.h"
#include "shell/GameState.h"
#include "shell/ParseUtils.h"

UserOptions::EndFlyingHook UserOptions::endFlyingHook_ = nullptr;

namespace {

// Stage s covers levels 8s to 8s + 7, so the 32 levels make stages 0 to 3.
constexpr int kLevelsPerStage = 8;
constexpr int kAllSuns = 3;

using record_texts::LevelNumbers;
using record_texts::levelText;

// whenEmpty stands in only for an absent or empty text. A damaged text is still parsed, its
// unreadable numbers reading as 0. Unlike getLevel, this keeps the stored locked number, which
// saveLevel needs.
LevelNumbers readLevel(int level, const char* whenEmpty) {
  const std::string text = UserOptions::store()->getStringForKey(record_keys::levelKey(level));
  return record_texts::parseLevelText(text.empty() ? std::string_view(whenEmpty)
                                                   : std::string_view(text));
}

// Summed wide: eight stored counts near the int limit must not overflow.
long long stageHearts(int stage) {
  long long sum = 0;
  for (int n = stage * kLevelsPerStage; n < (stage + 1) * kLevelsPerStage; ++n) {
    tUserLevel level;
    UserOptions::getLevel(n, level);
    sum += level.hearts;
  }
  return sum;
}

bool stageAllSuns(int stage) {
  for (int n = stage * kLevelsPerStage; n < (stage + 1) * kLevelsPerStage; ++n) {
    tUserLevel level;
    UserOptions::getLevel(n, level);
    // The match is exact, so a level never won, which reads as 0 suns, fails its whole stage.
    if (level.suns != kAllSuns) return false;
  }
  return true;
}

bool levelOpen(int n) {
  tUserLevel level;
  UserOptions::getLevel(n, level);
  return !level.locked;
}

// Hearts each stage's trophy asks for (trophies 1, 4, 7, 10).
constexpr int kStageHeartsForTrophy[4] = {28, 14, 10, 20};

// A lifetime count: its trophy goes to the addition that crosses the threshold, once.
void addStatistic(const char* key, int n, int trophy, int threshold) {
  engine::KeyValueStore* s = UserOptions::store();
  const int count = s->getIntegerForKey(key);
  const int total = record_math::addClamped(count, n);
  // With a threshold of 99, going from 97 to 100 awards the trophy; the next addition starts from
  // 100 and does not. A negative trophy number means the count has none.
  if (trophy >= 0 && count < threshold && total >= threshold) UserOptions::newThopy(trophy);
  s->setIntegerForKey(key, total);
  s->flush();
}

}  // namespace

void UserOptions::getLevel(int level, tUserLevel& record) {
  // The empty default parses to four zeros, so a level without a text shows no suns, no hearts and
  // not perfect.
  const LevelNumbers numbers = readLevel(level, "");
  record.locked = false;  // every level reads as open, whatever the text says
  record.perfect = numbers.perfect != 0;
  record.suns = numbers.suns;
  record.hearts = numbers.hearts;
}

bool UserOptions::saveLevel(int level, int suns, bool perfect, int hearts) {
  // Checked before the transaction opens, so a bad number neither writes nor sends a host copy.
  if (level < 0 || level >= kLevelCount) {
    engine::logWarning("UserOptions", "level %d is not a level; nothing stored", level);
    return false;
  }
  // The level text, the next level opened, the trophies and the copy are one save.
  SaveTransaction save;
  // The outer transaction is already open here, so the flushes and the nested trophy writes below
  // belong to the one save that ends when this method returns.
  engine::KeyValueStore* s = store();
  const LevelNumbers old = readLevel(level, "0,0,0,0");
  // Going from 2 suns to 3 is a record even when the run was not perfect. Repeating 3 suns counts
  // only if this run is perfect and the stored one was not.
  const bool improved = old.suns < suns || (suns == old.suns && perfect && old.perfect == 0);
  if (improved || old.hearts < hearts) {
    // The perfect flag is this run's, not combined with the old one.
    s->setStringForKey(
        record_keys::levelKey(level),
        levelText(0, perfect ? 1 : 0, std::max(old.suns, suns), std::max(old.hearts, hearts)));
  }

  // Level 31 has no level after it to open, so it is handled apart and its stage's trophies are 9
  // to 11. The sums read the store, which is why the level text is set first.
  if (level == kLevelCount - 1) {
    sharedUserOptions()->trophyAwarded_ = true;
    setThopy(9, true);
    if (stageHearts(3) >= kStageHeartsForTrophy[3]) newThopy(10);
    if (stageAllSuns(3)) newThopy(11);
  } else {
    const int next = level + 1;
    // An absent text counts as locked. This must be read before the write below, which clears the
    // locked number.
    const LevelNumbers following = readLevel(next, "1,0,0,0");
    // True for levels 7, 15 and 23. Level 15 gives stage 1 and first 3, so its hearts trophy is 4
    // and its suns trophy is 5. Hearts or suns gained by replaying an earlier level of the stage
    // are looked at here only when its last level is won again.
    if (level % kLevelsPerStage == kLevelsPerStage - 1) {
      const int stage = level / kLevelsPerStage;
      const int first = stage * 3;  // trophies 0, 3, 6 open the stage's row of three
      if (!getThopy(first) && following.locked == 1) newThopy(first);
      if (stageHearts(stage) >= kStageHeartsForTrophy[stage]) newThopy(first + 1);
      if (stageAllSuns(stage)) newThopy(first + 2);
    }
    // Only the locked number changes: "1,0,0,0" becomes "0,0,0,0", while a level already played,
    // say "0,1,3,12", keeps its results when the one before it is replayed.
    s->setStringForKey(record_keys::levelKey(next),
                       levelText(0, following.perfect, following.suns, following.hearts));
  }
  s->flush();

  // Both checks work from the level texts of all four stages, so they come after those are
  // written, and they run for any level, not just a stage's last.
  if (getThopy(1) && getThopy(4) && getThopy(7) && getThopy(10)) newThopy(12);
  if (getThopy(2) && getThopy(5) && getThopy(8) && getThopy(11)) newThopy(13);
  // Has to follow the level writes, because the host copy is encoded from the store. The
  // transaction holds that copy back until it ends.
  saveOptions();
  // A run that only raised hearts is stored but is no new record.
  return improved;
}

// Trophies 0 to 13 are worked out from the level texts on each call, so their stored keys do not
// affect the answer. Since the host copy carries level texts but no trophies, these follow a
// restored copy by themselves. Other numbers read their stored flag.
bool UserOptions::getThopy(int trophy) {
  switch (trophy) {
    case 0:
      return levelOpen(8);
    case 3:
      return levelOpen(16);
    case 6:
      return levelOpen(24);
    case 9:
      return levelOpen(31);
    case 1:
      return stageHearts(0) >= kStageHeartsForTrophy[0];
    case 4:
      return stageHearts(1) >= kStageHeartsForTrophy[1];
    case 7:
      return stageHearts(2) >= kStageHeartsForTrophy[2];
    case 10:
      return stageHearts(3) >= kStageHeartsForTrophy[3];
    case 2:
      return stageAllSuns(0);
    case 5:
      return stageAllSuns(1);
    case 8:
      return stageAllSuns(2);
    case 11:
      return stageAllSuns(3);
    case 12:
      return getThopy(1) && getThopy(4) && getThopy(7) && getThopy(10);
    case 13:
      return getThopy(2) && getThopy(5) && getThopy(8) && getThopy(11);
    default:
      return store()->getBoolForKey(record_keys::trophyKey(trophy));
  }
}

// Besides storing the trophy, raises the flag that commit() reports; it stays up until the next
// beginTrans().
void UserOptions::newThopy(int trophy) {
  sharedUserOptions()->trophyAwarded_ = true;
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::trophyKey(trophy), true);
  s->flush();
}

// Stores the value without raising the award flag, so commit() does not report it.
void UserOptions::setThopy(int trophy, bool value) {
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::trophyKey(trophy), value);
  s->flush();
}

void UserOptions::setScore(int score, int level) {
  if (level < 0 || level >= kLevelCount) return;
  UserOptions& self = *sharedUserOptions();
  // An equal score returns too, which spares a full save and a host copy when nothing changed.
  if (score <= self.scores_[level]) return;
  self.scores_[level] = score;
  saveOptions();
}

int UserOptions::getScore(int level) {
  if (level < 0 || level >= kLevelCount) return 0;
  return sharedUserOptions()->scores_[level];
}

// Suns have no trophy: -1 switches the award off, and the threshold of 0 then has no effect.
void UserOptions::addSun(int n) { addStatistic(record_keys::kSun, n, -1, 0); }
// The last two arguments are the trophy number and the count that earns it: hearts taken going
// from 98 to 99 award trophy 14.
void UserOptions::addVC(int n) { addStatistic(record_keys::kVC, n, 14, 99); }
void UserOptions::addOnPlane(int n) { addStatistic(record_keys::kOnPlane, n, 15, 99); }
void UserOptions::addOnLeaf(int n) { addStatistic(record_keys::kOnLeaf, n, 16, 99); }
void UserOptions::addOnUFO(int n) { addStatistic(record_keys::kOnUFO, n, 17, 99); }
void UserOptions::addDie(int n) { addStatistic(record_keys::kDie, n, 18, 200); }

int UserOptions::getSun() { return store()->getIntegerForKey(record_keys::kSun); }
int UserOptions::getVC() { return store()->getIntegerForKey(record_keys::kVC); }
int UserOptions::getOnPlane() { return store()->getIntegerForKey(record_keys::kOnPlane); }
int UserOptions::getOnLeaf() { return store()->getIntegerForKey(record_keys::kOnLeaf); }
int UserOptions::getOnUFO() { return store()->getIntegerForKey(record_keys::kOnUFO); }
int UserOptions::getDie() { return store()->getIntegerForKey(record_keys::kDie); }

RunFlow& UserOptions::runFlow() { return GameState::current().flow; }

void UserOptions::setStage(int level) { runFlow().stage = level; }
int UserOptions::getStage() { return runFlow().stage; }

// Written and flushed on its own, without saveOptions(), so no host copy is sent for it.
void UserOptions::setLast(int level) {
  engine::KeyValueStore* s = store();
  s->setIntegerForKey(record_keys::kLast, level);
  s->flush();
}

int UserOptions::getLast() { return store()->getIntegerForKey(record_keys::kLast); }

void UserOptions::setContinueValue(float time, int index, int score) {
  runFlow().continuePoint = ContinuePoint{time, index, score};
}

float UserOptions::getContinueTime() {
  // Zero also stands for "no continue point", so a caller cannot tell that from a point at time 0.
  return runFlow().continuePoint ? runFlow().continuePoint->time : 0.f;
}
int UserOptions::getContinueIndex() {
  return runFlow().continuePoint ? runFlow().continuePoint->index : 0;
}
int UserOptions::getContinueScore() {
  return runFlow().continuePoint ? runFlow().continuePoint->score : 0;
}

void UserOptions::clearContinueValue() {
  // Cleared before the hook runs, so code called from the hook already finds no continue point.
  runFlow().continuePoint.reset();
  if (endFlyingHook_) endFlyingHook_();
}

// There is one slot: a later hook replaces the earlier one.
void UserOptions::setEndFlyingHook(EndFlyingHook hook) { endFlyingHook_ = hook; }

// Like the record's own values, the challenge flag makes the record first.
void UserOptions::setIsOnChallenge(bool on) {
  sharedUserOptions();
  runFlow().onChallenge = on;
}
bool UserOptions::isOnChallenge() {
  sharedUserOptions();
  return runFlow().onChallenge;
}
