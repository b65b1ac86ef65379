// The record itself: making it, first-run initialisation (the table of RecordSchema.h), loading
// and saving the cached values and the host copy (HostCopy.h). Progress, wallet and settings
// operations live in the UserOptions*.cpp files named after them.
#include "record/UserOptions.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "record/AndroidRecorder.h"
#include "record/HostCopy.h"
#include "record/RecordSchema.h"
#include "record/RecordTexts.h"
#include "record/UserOptionsKeys.h"
#include "shell/ParseUtils.h"

static_assert(UserOptions::kLevelCount == record_schema::kLevelCount &&
              UserOptions::kTrophyCount == record_schema::kTrophyCount);

UserOptions* UserOptions::_instance = nullptr;
int UserOptions::saveDepth_ = 0;
std::string UserOptions::pendingCopy_;
std::string UserOptions::unsentCopy_;

namespace {

engine::KeyValueStore* gStoreForTests = nullptr;

constexpr const char* kStoreRetryKey = "UserOptions::retryStore";

// A stored clock time: "-1" or empty is none; a text that is not a date text is reported and
// read as `whenUnreadable`.
std::time_t readClockTime(const std::string& key, const std::string& text,
                          std::time_t whenUnreadable) {
  if (text == "-1") return -1;
  std::time_t time = -1;
  if (ParseUtils::parseDateText(text, time)) return time;
  engine::logWarning("UserOptions", "\"%s\" holds \"%s\", not a date text; ignored", key.c_str(),
                     record_texts::quotedPrefix(text).c_str());
  return whenUnreadable;
}

}  // namespace

UserOptions* UserOptions::sharedUserOptions() {
  if (!_instance) make();
  return _instance;
}

engine::KeyValueStore* UserOptions::store() {
  // Asking for any key makes the record first, so a first run is initialised before anything
  // (the picture quality at launch, the music setting) is read.
  if (!_instance) make();
  return gStoreForTests ? gStoreForTests : engine::KeyValueStore::getInstance();
}

void UserOptions::make() {
  // The instance is in place before the steps run, so they can reach it like any caller.
  _instance = new UserOptions();
  readRecord();
  watchStore();
}

void UserOptions::readRecord() {
  if (!store()->getBoolForKey(record_keys::kCreated)) reset();
  loadFromSDCard();
  loadOptions();
}

void UserOptions::watchStore() {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  if (scheduler->isScheduled(&_instance, kStoreRetryKey)) return;
  scheduler->schedule(
      &_instance, kStoreRetryKey, [](float) { retryStore(); }, kStoreRetrySeconds,
      engine::Scheduler::kRepeatForever, 0, false);
}

void UserOptions::retryStore() {
  if (!_instance || saveDepth_ > 0) return;
  engine::KeyValueStore* s = store();
  if (s->retry() == engine::KeyValueStore::Retry::Opened) {
    // The store holds the real record: go on from it. This run's own values were built on a
    // stand-in record, so neither they nor a copy of them may reach the store or the host.
    unsentCopy_.clear();
    readRecord();
    return;
  }
  if (!unsentCopy_.empty() && !s->hasUnsavedChanges() &&
      s->mode() == engine::KeyValueStore::Mode::ReadWrite) {
    const std::string copy = std::move(unsentCopy_);
    unsentCopy_.clear();
    AndroidRecorder::saveRecord(copy);
  }
}

void UserOptions::sendCopyOnceSaved(std::string copy) {
  engine::KeyValueStore* s = store();
  if (!s->hasUnsavedChanges() && s->mode() == engine::KeyValueStore::Mode::ReadWrite) {
    unsentCopy_.clear();
    AndroidRecorder::saveRecord(copy);
    return;
  }
  unsentCopy_ = std::move(copy);
  watchStore();
}

void UserOptions::resetForTests(engine::KeyValueStore* store) {
  engine::Director::getInstance()->getScheduler()->unschedule(&_instance, kStoreRetryKey);
  delete _instance;
  _instance = nullptr;
  gStoreForTests = store;
  saveDepth_ = 0;
  pendingCopy_.clear();
  unsentCopy_.clear();
  runFlow() = RunFlow{};
  localization() = Localization{};
}

void UserOptions::beginTrans() { sharedUserOptions()->trophyAwarded_ = false; }

bool UserOptions::commit() { return sharedUserOptions()->trophyAwarded_; }

void UserOptions::beginSave() {
  store()->beginTransaction();
  ++saveDepth_;
}

void UserOptions::endSave() {
  if (saveDepth_ == 0) return;
  store()->endTransaction();
  if (--saveDepth_ > 0 || pendingCopy_.empty()) return;
  // The host's copy follows the commit, as after any save.
  std::string copy = std::move(pendingCopy_);
  pendingCopy_.clear();
  sendCopyOnceSaved(std::move(copy));
}

void UserOptions::loadOptions() {
  UserOptions& self = *sharedUserOptions();
  engine::KeyValueStore* s = store();

  const std::string hearts = s->getStringForKey(record_keys::kHearts);
  self.hearts_ = ParseUtils::parseIntegerOr(hearts, record_schema::kFirstRunHearts);

  // A missing (or unreadable) countdown starts now when hearts are short, so they refill.
  const std::string countdown = s->getStringForKey(record_keys::kCountdown);
  const std::time_t whenMissing = self.hearts_ < kRefillHeartCap ? ParseUtils::now() : -1;
  self.countdown_ = countdown.empty()
                        ? whenMissing
                        : readClockTime(record_keys::kCountdown, countdown, whenMissing);

  const std::string pass = s->getStringForKey(record_keys::kBypassExpired);
  self.bypassExpiry_ = pass.empty() ? -1 : readClockTime(record_keys::kBypassExpired, pass, -1);

  self.gold_ = ParseUtils::parseIntegerOr(s->getStringForKey(record_keys::kGold),
                                          record_schema::kFirstRunGold);

  // Each piece that a "," ends is the next item's count; text after the last "," is ignored.
  for (int& count : self.items_) count = 0;
  const std::string items = s->getStringForKey(record_keys::kItems);
  std::string_view rest = items;
  for (int i = 0; i < kItemCount; ++i) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    self.items_[i] = ParseUtils::parseIntegerOr(rest.substr(0, comma), 0);
    rest.remove_prefix(comma + 1);
  }

  for (int n = 0; n < kLevelCount; ++n) {
    self.scores_[n] = s->getIntegerForKey(record_keys::scoreKey(n));
  }
}

void UserOptions::saveOptions() {
  UserOptions& self = *sharedUserOptions();
  engine::KeyValueStore* s = store();

  s->setStringForKey(record_keys::kCountdown, self.countdown_ == -1
                                                  ? std::string("-1")
                                                  : ParseUtils::dateText(self.countdown_));
  s->setIntegerForKey(record_keys::kHearts, self.hearts_);
  s->setIntegerForKey(record_keys::kGold, self.gold_);
  std::string items;
  for (int count : self.items_) {
    items += ParseUtils::parseStringString(count);
    items += ',';
  }
  s->setStringForKey(record_keys::kItems, items);
  for (int n = 0; n < kLevelCount; ++n) {
    s->setIntegerForKey(record_keys::scoreKey(n), self.scores_[n]);
  }
  s->setStringForKey(record_keys::kBypassExpired, self.bypassExpiry_ == -1
                                                      ? std::string("-1")
                                                      : ParseUtils::dateText(self.bypassExpiry_));
  // The copy of what was just written, level texts included.
  std::string copy = host_copy::encodeHostCopy(*s);

  // The copy goes into the same commit as the values it copies. Within a transaction only the
  // first save moves the committed copy to "the one before".
  if (saveDepth_ == 0 || pendingCopy_.empty()) {
    const std::string committed = s->getStringForKey(record_keys::kLastCopy);
    if (committed != copy) s->setStringForKey(record_keys::kCopyBefore, committed);
  }
  s->setStringForKey(record_keys::kLastCopy, copy);
  s->flush();
  if (saveDepth_ > 0) {
    pendingCopy_ = std::move(copy);  // the transaction's end sends the newest copy once
  } else {
    sendCopyOnceSaved(std::move(copy));
  }
}

void UserOptions::reset() {
  engine::KeyValueStore* s = store();
  // The first-run wallet goes in first and the host's copy over it, so a copy whose pieces do
  // not read still leaves the player the first-run hearts, gold and items.
  record_schema::writeFirstRunValues(*s);

  const std::string copy = AndroidRecorder::getRecord();
  if (!copy.empty()) host_copy::decodeHostCopy(copy, true, *s);
  s->flush();
}

void UserOptions::loadFromSDCard() {
  const std::string copy = AndroidRecorder::getRecord();
  if (copy.empty()) return;
  // A process killed between a save's commit and its copy reaching the host leaves the host one
  // save behind. Applying that copy would mix the older wallet and levels with the newer
  // statistics and trophies, so the store's whole save is kept and the host is brought up to
  // date instead. Any other copy overrules the store as always.
  engine::KeyValueStore* s = store();
  const std::string last = s->getStringForKey(record_keys::kLastCopy);
  if (!last.empty() && copy != last && copy == s->getStringForKey(record_keys::kCopyBefore)) {
    engine::logWarning("UserOptions",
                       "the host's record copy missed the last save; it is sent again");
    AndroidRecorder::saveRecord(last);
    return;
  }
  host_copy::decodeHostCopy(copy, false, *s);
  // Not flushed here: the next save commits it.
}
