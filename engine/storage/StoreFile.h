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
  // How long a locked store is waited for before a read or a save gives up (and retries later).
  static constexpr int kBusyTimeoutMs = 1000;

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
                                         std::string& why);
  // Reads every value of `path` without writing anything, not even a journal: for a store that
  // can be read but not written. False when even that fails.
  static bool readAll(const std::string& path, StoredValues& out, std::string& why);

  // The value of `key`, or nothing when absent (or unreadable: `problem` says so).
  std::optional<StoredValue> read(const std::string& key, Problem& problem);
  // Writes all `values` in one transaction; on any failure nothing of them is written.
  Problem write(const StoredValues& values, std::string& why);

 private:
  StoreFile() = default;
  std::string lastError() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
