// Scheduler: timed callbacks keyed by (target, key).
//
// An entry calls its callback every `interval` seconds (0 = every frame) after an initial
// `delay`, `repeat` extra times after the first call (kRepeatForever for no end). Callbacks run in
// the order they were scheduled. The callback receives the time since its previous call (or since
// it was scheduled). Scheduling, unscheduling, pausing and resuming are safe from inside a
// callback: entries added during an update first run in the next one, removed entries are not
// called again. A steady frame allocates nothing: storage is reused between frames.
//
// The scheduler never owns a target; whoever schedules for an object unschedules it before the
// object dies (nodes do so in their destructor).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using ScheduleCallback = std::function<void(float dt)>;

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Scheduling an existing (target, key) again keeps its place in the order and replaces its
  // callback and timing.
  void schedule(const void* target, const std::string& key, ScheduleCallback callback,
                float interval, unsigned repeat, float delay, bool paused);
  void unschedule(const void* target, const std::string& key);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const void* target, const std::string& key) const;

  // A paused target's entries keep their timing but are skipped; entries scheduled for a paused
  // target start paused.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  void update(float dt);

  // Live entries (for tests and diagnostics).
  size_t entryCount() const;

 private:
  struct Entry {
    const void* target = nullptr;
    std::string key;
    ScheduleCallback callback;
    ScheduleCallback replacement;  // a new callback given while this one runs
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;
    unsigned calls = 0;
    float elapsed = 0;    // time towards the next call
    float sinceCall = 0;  // time since the previous call, handed to the callback
    unsigned generation = 0;
    bool waitingDelay = false;
    bool paused = false;
    bool dead = false;
    bool hasReplacement = false;
  };

  Entry* find(const void* target, const std::string& key);
  const Entry* find(const void* target, const std::string& key) const;
  static void setTiming(Entry& e, float interval, unsigned repeat, float delay);
  void markDead(Entry& e);
  void purge();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;  // scheduled during an update
  std::vector<ScheduleCallback> doomed_;
  std::vector<const void*> pausedTargets_;
  const Entry* running_ = nullptr;  // the entry whose callback is executing
  bool updating_ = false;
  bool purging_ = false;
  bool hasDead_ = false;
};

}  // namespace engine
