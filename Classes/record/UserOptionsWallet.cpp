// The wallet: hearts and their refill countdown, gold, the six items and the time-limited pass.
// Every change is saved at once (which also refreshes the host copy).
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "record/SaturatingMath.h"
#include "record/UserOptions.h"
#include "record/UserOptionsKeys.h"
#include "shell/ParseUtils.h"

namespace {

constexpr int kSecondsPerDay = 86400;

}  // namespace

int UserOptions::getGameCoins() { return sharedUserOptions()->hearts_; }

void UserOptions::setGameCoins(int n) {
  sharedUserOptions()->hearts_ = n;
  saveOptions();
}

void UserOptions::addGameCoin(int n) { addGameCoin(n, false); }

void UserOptions::addGameCoin(int n, bool refill) {
  UserOptions& self = *sharedUserOptions();
  if (refill && self.hearts_ >= kRefillHeartCap) {
    stopCountDown();
    return;
  }
  self.hearts_ = record_math::addClamped(self.hearts_, n);
  // Reaching the cap stops the countdown; one save covers both changes.
  if (self.hearts_ >= kRefillHeartCap) self.countdown_ = -1;
  saveOptions();
}

void UserOptions::removeGameCoin() {
  UserOptions& self = *sharedUserOptions();
  bool changed = false;
  if (self.hearts_ > 0) {
    --self.hearts_;
    changed = true;
  }
  // Every spent heart restarts the eight minutes, also when a countdown was running.
  if (self.hearts_ < kRefillHeartCap) {
    self.countdown_ = ParseUtils::now();
    changed = true;
  }
  if (changed) saveOptions();
}

void UserOptions::setCountdownAndSave(std::time_t start) {
  sharedUserOptions()->countdown_ = start;
  saveOptions();
}

void UserOptions::startCountDown() { setCountdownAndSave(ParseUtils::now()); }

void UserOptions::stopCountDown() { setCountdownAndSave(-1); }

std::time_t UserOptions::getCountDownTimer() { return sharedUserOptions()->countdown_; }

void UserOptions::getCountDownCoins() {
  UserOptions& self = *sharedUserOptions();
  if (self.hearts_ >= kRefillHeartCap || self.countdown_ <= 0) {
    stopCountDown();
    return;
  }
  const std::time_t now = ParseUtils::now();
  const int elapsed = ParseUtils::getDateDiffFromDate(self.countdown_, now, DATE_SECOND);
  if (elapsed <= kRefillSeconds) return;
  const int earned = std::min(elapsed / kRefillSeconds,
                              record_math::subtractClamped(kRefillHeartCap, self.hearts_));
  self.hearts_ = record_math::addClamped(self.hearts_, earned);
  // The seconds beyond the last whole interval are dropped: the next heart takes a full 480 s.
  self.countdown_ = self.hearts_ < kRefillHeartCap ? now : -1;
  saveOptions();
}

int UserOptions::getGolds() { return sharedUserOptions()->gold_; }

void UserOptions::updateGolds(int delta) {
  UserOptions& self = *sharedUserOptions();
  self.gold_ = record_math::addClamped(self.gold_, delta);
  saveOptions();
}

int UserOptions::getItemCount(int item) {
  UserOptions& self = *sharedUserOptions();
  if (item == 0) return self.hearts_;
  if (item < 0 || item >= kItemCount) return 0;
  return self.items_[item];
}

void UserOptions::setItemCount(int item, int delta) {
  if (item < 0 || item >= kItemCount) return;
  UserOptions& self = *sharedUserOptions();
  self.items_[item] = std::max(0, record_math::addClamped(self.items_[item], delta));
  saveOptions();
}

bool UserOptions::bypassExpired() {
  const std::time_t expiry = sharedUserOptions()->bypassExpiry_;
  return !(expiry != -1 && ParseUtils::now() < expiry);
}

void UserOptions::updateBypassDate(int days) {
  UserOptions& self = *sharedUserOptions();
  const std::time_t length = static_cast<std::time_t>(days) * kSecondsPerDay;
  if (!bypassExpired()) {
    self.bypassExpiry_ += length;
    saveOptions();
  } else {
    // Not saved here: the purchase saves right after it takes the gold.
    self.bypassExpiry_ = ParseUtils::now() + length;
  }
}

std::time_t UserOptions::getBypassExpireDate() { return sharedUserOptions()->bypassExpiry_; }

std::string UserOptions::getBypassRemainTime() {
  if (store()->getStringForKey(record_keys::kBypassExpired).empty() || bypassExpired()) return {};
  const int left =
      ParseUtils::getDateDiffFromDate(ParseUtils::now(), getBypassExpireDate(), DATE_SECOND);
  // The localized words go in as text; only our own numbers pass through the format.
  char clock[48];
  std::snprintf(clock, sizeof clock, "%d:%02d:%02d", (left % kSecondsPerDay) / 3600,
                (left / 60) % 60, left % 60);
  std::string text;
  if (left >= kSecondsPerDay) {
    text = ParseUtils::parseStringString(left / kSecondsPerDay);
    text += getLocalizationByKey("DAY");
    text += ' ';
  }
  text += clock;
  text += ' ';
  text += getLocalizationByKey("LEFT");
  return text;
}
