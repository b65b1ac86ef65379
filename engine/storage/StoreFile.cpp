#include "engine/storage/StoreFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Values keep their own SQLite type (the column has no declared type, so SQLite never converts
// them on the way in).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

StoreFile::Problem classify(int code, const std::string& path) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StoreFile::Problem::NotAStore;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFile::Problem::Locked;
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreFile::Problem::CannotWrite;
    case SQLITE_CANTOPEN: {
      // An existing file that cannot be opened for writing (or whose journal cannot be made
      // beside it) may still be read.
      std::error_code ec;
      return fs::exists(path, ec) ? StoreFile::Problem::CannotWrite
                                  : StoreFile::Problem::Unreadable;
    }
    default:
      return StoreFile::Problem::Unreadable;
  }
}

std::optional<StoredValue> columnValue(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
      return StoredValue(static_cast<long long>(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
      return StoredValue(sqlite3_column_double(s, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
      return StoredValue(
          std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, column))));
    }
    default:
      return std::nullopt;  // NULL or a blob: nothing we wrote
  }
}

// A file name as an SQLite URI path: the characters a URI gives a meaning are escaped.
std::string uriPath(const std::string& path) {
  std::string out = "file:";
  for (const unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// An integrity report (several problems, each on its lines) as one short clause: its first
// problem and how many more there are.
std::string oneLineVerdict(const std::string& report) {
  std::vector<std::string> problems;
  size_t from = 0;
  while (from <= report.size()) {
    size_t end = report.find('\n', from);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(from, end - from);
    if (!line.empty() && line.rfind("*** in database", 0) != 0) problems.push_back(line);
    from = end + 1;
  }
  if (problems.empty()) return report;
  std::string out = problems.front();
  if (problems.size() > 1) out += "; " + std::to_string(problems.size() - 1) + " more problems";
  return out;
}

// Resets a statement when the read or write using it is over, so no read stays open.
struct StatementUse {
  sqlite3_stmt* s;
  explicit StatementUse(sqlite3_stmt* stmt) : s(stmt) {}
  ~StatementUse() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

StoreFile::~StoreFile() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  if (db_) sqlite3_close_v2(db_);
}

// SQLite calls this while a lock is held elsewhere: wait a millisecond and try again, until
// this operation's budget is spent.
int StoreFile::onBusy(void* self, int calls) {
  auto* file = static_cast<StoreFile*>(self);
  if (calls >= file->busyBudget_) return 0;
  ++file->busyCalls_;
  sqlite3_sleep(1);
  return 1;
}

std::string StoreFile::lastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

std::unique_ptr<StoreFile> StoreFile::open(const std::string& path, Problem& problem,
                                           std::string& why, int busyMs) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    problem = Problem::NotAStore;
    why = "a directory is in the way";
    return nullptr;
  }
  std::unique_ptr<StoreFile> file(new StoreFile());
  auto fail = [&](int code, const char* step) {
    problem = classify(code, path);
    why = std::string(step) + ": " + file->lastError();
    return nullptr;
  };

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &file->db_, flags, nullptr);
  if (file->db_) {
    sqlite3_extended_result_codes(file->db_, 1);
    file->busyBudget_ = busyMs;
    sqlite3_busy_handler(file->db_, &StoreFile::onBusy, file.get());
  }
  if (rc != SQLITE_OK) return fail(rc, "cannot open");

  // The integrity check is the first read of the file: garbage fails here as "not a database",
  // damage as a report that is not "ok". Anything else (locked, unreadable) is no verdict on
  // the record.
  {
    sqlite3_stmt* check = nullptr;
    int step = sqlite3_prepare_v2(file->db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(check);
    if (step == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      std::string verdict = text ? text : "";
      // Every further row is one more problem.
      while (sqlite3_step(check) == SQLITE_ROW) {
        const auto* more = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict += std::string("\n") + (more ? more : "");
      }
      sqlite3_finalize(check);
      if (verdict != "ok") {
        problem = Problem::NotAStore;
        why = "integrity check failed (" + oneLineVerdict(verdict) + ")";
        return nullptr;
      }
    } else {
      const int code = sqlite3_extended_errcode(file->db_);
      sqlite3_finalize(check);
      return fail(code, "cannot read");
    }
  }

  // WAL with synchronous=NORMAL: a commit is in the WAL file before flush() returns, so it
  // survives the process being killed; a power cut can lose the last commits but always leaves
  // a whole earlier save. FULL would add an fsync to every flush, and the game flushes on every
  // settings change. A file system without WAL support keeps the rollback journal, which is just
  // as all-or-nothing.
  if (sqlite3_exec(file->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(sqlite3_extended_errcode(file->db_), "cannot set the journal");
  }
  if (sqlite3_db_readonly(file->db_, "main") == 1) {
    problem = Problem::CannotWrite;
    why = "the file is read-only";
    return nullptr;
  }
  if (sqlite3_exec(file->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(file->db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(sqlite3_extended_errcode(file->db_), "cannot set up the table");
  }
  if (sqlite3_prepare_v3(file->db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &file->select_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(file->db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &file->upsert_,
                         nullptr) != SQLITE_OK) {
    // A database of someone else's making, whose "kv" table is not ours.
    problem = Problem::NotAStore;
    why = "not a store of this game (" + file->lastError() + ")";
    return nullptr;
  }
  problem = Problem::None;
  file->busyBudget_ = kReadBusyMs;
  return file;
}

bool StoreFile::readAll(const std::string& path, StoredValues& out, std::string& why) {
  // Read-only first; a WAL store in a directory where its journal files cannot be made is read
  // as immutable (nobody can be writing it there).
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = uriPath(path) + query;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (db) sqlite3_busy_timeout(db, kOpenBusyMs);
    sqlite3_stmt* all = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelectAll, -1, &all, nullptr);
    StoredValues values;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(all);
      if (rc != SQLITE_ROW) break;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      if (auto value = columnValue(all, 1); key && value) values[key] = std::move(*value);
    }
    why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_finalize(all);
    sqlite3_close_v2(db);
    if (rc == SQLITE_DONE) {
      out = std::move(values);
      return true;
    }
  }
  return false;
}

StoredValues StoreFile::salvage(const std::string& path) {
  StoredValues values;
  sqlite3* db = nullptr;
  const std::string uri = uriPath(path) + "?mode=ro";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // The table in key order and in reverse: each scan stops at the first damaged page, so
    // together they give every row before and after it.
    for (const char* query : {kSelectAll, "SELECT key, value FROM kv ORDER BY key DESC"}) {
      sqlite3_stmt* all = nullptr;
      if (sqlite3_prepare_v2(db, query, -1, &all, nullptr) != SQLITE_OK) break;
      while (sqlite3_step(all) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (auto value = columnValue(all, 1); key && value) values.emplace(key, std::move(*value));
      }
      sqlite3_finalize(all);
    }
  }
  sqlite3_close_v2(db);
  return values;
}

std::optional<StoredValue> StoreFile::read(const std::string& key, Problem& problem) {
  StatementUse use(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(select_);
  problem = Problem::None;
  if (rc == SQLITE_ROW) return columnValue(select_, 0);
  if (rc != SQLITE_DONE) problem = classify(sqlite3_extended_errcode(db_), "");
  return std::nullopt;
}

StoreFile::Problem StoreFile::write(const StoredValues& values, std::string& why, int busyMs) {
  // Reads after this save may wait longer again: a read that gives up hands out a default.
  struct BudgetUse {
    StoreFile& f;
    ~BudgetUse() { f.busyBudget_ = kReadBusyMs; }
  } budget{*this};
  busyBudget_ = busyMs;
  auto fail = [&](const char* step) {
    const int code = sqlite3_extended_errcode(db_);
    why = std::string(step) + ": " + lastError();
    // Whatever part of the save went in is undone; SQLite may have rolled back already.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const Problem problem = classify(code, "");
    return problem == Problem::NotAStore || problem == Problem::Unreadable ? Problem::CannotWrite
                                                                           : problem;
  };
  // IMMEDIATE takes the write lock before the first write (waiting out the busy timeout), so
  // no other process can slip in between two writes of this save.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("cannot begin the save");
  }
  for (const auto& [key, value] : values) {
    StatementUse use(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<long long>(&value)) {
      sqlite3_bind_int64(upsert_, 2, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
      sqlite3_bind_double(upsert_, 2, *d);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) return fail("cannot write");
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("cannot commit");
  }
  return Problem::None;
}

bool StoreFile::checkpoint() {
  int logFrames = 0, copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                           &copiedFrames);
  return rc == SQLITE_OK && copiedFrames == logFrames;
}

}  // namespace engine
