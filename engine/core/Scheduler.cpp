#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Frame times are sums of floats: 30 frames of 1/60 s fall a hair short of 0.5 s. A due time
// this close counts as reached, so a 0.5 s delay fires on the 30th frame, not the 31st.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

Scheduler::~Scheduler() {
  // Destroying callbacks may release objects that unschedule themselves: let them see a
  // consistent, already emptied scheduler.
  std::vector<Entry> entries = std::move(entries_);
  std::vector<Entry> pending = std::move(pending_);
  entries_.clear();
  pending_.clear();
}

Scheduler::Entry* Scheduler::find(const void* target, const std::string& key) {
  for (Entry& e : entries_)
    if (!e.dead && e.target == target && e.key == key) return &e;
  for (Entry& e : pending_)
    if (!e.dead && e.target == target && e.key == key) return &e;
  return nullptr;
}

const Scheduler::Entry* Scheduler::find(const void* target, const std::string& key) const {
  return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::setTiming(Entry& e, float interval, unsigned repeat, float delay) {
  e.interval = std::max(0.0f, interval);
  e.delay = std::max(0.0f, delay);
  e.repeat = repeat;
  e.calls = 0;
  e.elapsed = 0;
  e.sinceCall = 0;
  e.waitingDelay = e.delay > 0;
  ++e.generation;
}

void Scheduler::schedule(const void* target, const std::string& key, ScheduleCallback callback,
                         float interval, unsigned repeat, float delay, bool paused) {
  if (!callback) return;
  const bool startPaused = paused || isTargetPaused(target);
  if (Entry* e = find(target, key)) {
    setTiming(*e, interval, repeat, delay);
    e->paused = startPaused;
    if (e == running_) {
      // The old callback is executing right now; swap it in once it returns.
      e->replacement = std::move(callback);
      e->hasReplacement = true;
    } else {
      e->callback = std::move(callback);
    }
    return;
  }
  Entry e;
  e.target = target;
  e.key = key;
  e.callback = std::move(callback);
  e.paused = startPaused;
  setTiming(e, interval, repeat, delay);
  (updating_ ? pending_ : entries_).push_back(std::move(e));
}

void Scheduler::markDead(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  hasDead_ = true;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (Entry* e = find(target, key)) markDead(*e);
  purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (Entry& e : entries_)
    if (e.target == target) markDead(e);
  for (Entry& e : pending_)
    if (e.target == target) markDead(e);
  std::erase(pausedTargets_, target);
  purge();
}

void Scheduler::unscheduleAll() {
  for (Entry& e : entries_) markDead(e);
  for (Entry& e : pending_) markDead(e);
  pausedTargets_.clear();
  purge();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
  for (Entry& e : entries_)
    if (e.target == target) e.paused = true;
  for (Entry& e : pending_)
    if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
  std::erase(pausedTargets_, target);
  for (Entry& e : entries_)
    if (e.target == target) e.paused = false;
  for (Entry& e : pending_)
    if (e.target == target) e.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

size_t Scheduler::entryCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.dead ? 0 : 1;
  for (const Entry& e : pending_) n += e.dead ? 0 : 1;
  return n;
}

void Scheduler::update(float dt) {
  if (updating_) return;  // a callback stepping the scheduler again would run entries twice
  updating_ = true;
  // entries_ does not grow during the loop (new entries wait in pending_), so references stay
  // valid while callbacks run.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead || e.paused) continue;
    e.elapsed += dt;
    e.sinceCall += dt;
    const float due = e.waitingDelay ? e.delay : e.interval;
    if (e.elapsed + kTimeEpsilon < due) continue;

    const float arg = e.sinceCall;
    e.sinceCall = 0;
    e.elapsed = std::max(0.0f, e.elapsed - due);
    if (e.elapsed + kTimeEpsilon >= e.interval) e.elapsed = 0;  // no burst of catch-up calls
    e.waitingDelay = false;
    const unsigned generation = e.generation;

    running_ = &e;
    e.callback(arg);
    running_ = nullptr;

    if (e.hasReplacement) {
      e.callback = std::move(e.replacement);
      e.replacement = nullptr;
      e.hasReplacement = false;
    }
    if (e.dead || e.generation != generation) continue;  // unscheduled or rescheduled inside
    ++e.calls;
    if (e.repeat != kRepeatForever && e.calls > e.repeat) markDead(e);
  }
  updating_ = false;

  if (!pending_.empty()) {
    for (Entry& e : pending_) entries_.push_back(std::move(e));
    pending_.clear();
  }
  purge();
}

void Scheduler::purge() {
  if (!hasDead_ || updating_ || purging_) return;
  purging_ = true;
  while (hasDead_) {
    hasDead_ = false;
    auto moveOut = [this](std::vector<Entry>& list) {
      for (Entry& e : list)
        if (e.dead) {
          doomed_.push_back(std::move(e.callback));
          doomed_.push_back(std::move(e.replacement));
        }
      std::erase_if(list, [](const Entry& e) { return e.dead; });
    };
    moveOut(entries_);
    moveOut(pending_);
    // Destroying a callback can release an object whose destructor unschedules: the lists are
    // already consistent, and anything it marks is picked up by the next pass.
    for (ScheduleCallback& cb : doomed_) cb = nullptr;
    doomed_.clear();
  }
  purging_ = false;
}

}  // namespace engine
