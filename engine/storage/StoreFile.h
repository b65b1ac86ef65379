// StoreFile: the SQLite side of KeyValueStore — one connection to the store file, opened with a
// busy timeout, that tells apart why a file cannot be used (not a database, locked, read-only,
// full) and writes a set of values in one transaction or not at all.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value in its own SQLite type: INTEGER (numbers, booleans), REAL (only in foreign
// files) or TEXT.
using StoredValue = std::variant<long long, double, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

class StoreFile {
 public:
  // How long a locked store is waited for, in milliseconds (one busy-handler call each). Opening
  // at start-up and reads may wait a second: a read that gives up hands out a default. A save
  // during play waits a few milliseconds, never a frame, and is retried on a later frame; the
  // last save at shut-down waits again up to a second.
  static constexpr int kOpenBusyMs = 1000;
  static constexpr int kReadBusyMs = 1000;
  static constexpr int kFrameBusyMs = 4;
  static constexpr int kShutDownBusyMs = 1000;

  enum class Problem {
    None,
    NotAStore,    // not a database, or its integrity check fails: the only reason to set it aside
    Locked,       // another process holds it beyond the busy timeout
    CannotWrite,  // read-only file or directory, full disk, I/O error on write
    Unreadable,   // cannot be opened or read at all (no such directory, ...)
  };

  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens `path` for reading and writing (creating it). Null with `problem` and `why` set when
  // it cannot be used that way.
  static std::unique_ptr<StoreFile> open(const std::string& path, Problem& problem,
                                         std::string& why, int busyMs = kOpenBusyMs);
  // Reads every value of `path` without writing anything, not even a journal: for a store that
  // can be read but not written. False when even that fails.
  static bool readAll(const std::string& path, StoredValues& out, std::string& why);

  // What can still be read from a damaged store (set aside, not in use): the rows of its table
  // from either end up to the damage. Reads only.
  static StoredValues salvage(const std::string& path);

  // The value of `key`, or nothing when absent (or unreadable: `problem` says so).
  std::optional<StoredValue> read(const std::string& key, Problem& problem);
  // Writes all `values` in one transaction, waiting at most `busyMs` for a lock; on any failure
  // nothing of them is written.
  Problem write(const StoredValues& values, std::string& why, int busyMs = kFrameBusyMs);

  // Copies the saves the write-ahead journal holds into the file itself and syncs both, without
  // waiting for anyone (a reader in the way leaves the rest for later). After it, closing a
  // connection nothing was written to since syncs nothing. False when it could not copy it all.
  bool checkpoint();
  // Busy-handler calls so far (each one a millisecond's wait): what a save cost in waiting.
  long busyCalls() const { return busyCalls_; }

 private:
  StoreFile() = default;
  std::string lastError() const;
  static int onBusy(void* self, int calls);

  int busyBudget_ = kOpenBusyMs;
  long busyCalls_ = 0;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
