#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"


namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "zunbaro.db";

// Values are stored with their own SQLite type (INTEGER for numbers and booleans, TEXT for
// text); the column has no declared type, so SQLite never converts them on the way in.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when the read or write using it is over, so no read stays open.
struct StatementUse {
  sqlite3_stmt* s;
  explicit StatementUse(sqlite3_stmt* stmt) : s(stmt) {}
  ~StatementUse() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The integer a text starts with ("12", " -3", "7,0,0"), or nothing when it starts otherwise.
std::optional<long long> leadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  (void)end;
  return value;
}

int clampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// "<path>.corrupt-<n>" with the first n that is not taken.
std::string asidePath(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !fs::exists(candidate + "-wal", ec)) return candidate;
  }
}

}  // namespace

struct KeyValueStore::Impl {
  std::string path;
  sqlite3* db = nullptr;
  Statement select, upsert, begin, commit;
  bool inTransaction = false;
  // A failed write made SQLite roll the open save back: the rest of that save is dropped until
  // flush(), so it is never committed as half a save.
  bool saveLost = false;

  ~Impl() { close(); }

  void close() {
    select.reset();
    upsert.reset();
    begin.reset();
    commit.reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    inTransaction = false;
    saveLost = false;
  }

  std::string lastError() const { return db ? sqlite3_errmsg(db) : "cannot allocate"; }

  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  bool prepare(const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      return false;
    }
    out.reset(s);
    return true;
  }

  // The first column of the first row of a pragma, or empty when it fails.
  std::string pragmaText(const char* sql) {
    Statement s;
    if (!prepare(sql, s)) return {};
    if (sqlite3_step(s.get()) != SQLITE_ROW) return {};
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

  // Opens `file` and checks it is a sound store; on failure `why` says what went wrong.
  bool open(const std::string& file, std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      why = "cannot open: " + lastError();
      return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // Reading the journal mode is the first read of the file: garbage fails here.
    const std::string mode = lower(pragmaText("PRAGMA journal_mode=WAL"));
    if (mode != "wal") {
      why = "not a database (" + lastError() + ")";
      return false;
    }
    const std::string check = pragmaText("PRAGMA quick_check");
    if (check != "ok") {
      why = "integrity check failed (" + (check.empty() ? lastError() : check) + ")";
      return false;
    }
    // WAL with synchronous=NORMAL: a commit is written to the WAL file before flush() returns,
    // so it survives the process being killed; only a power cut can lose the last commits, and
    // even then the store rolls back to a whole earlier save, never a half-written one. FULL
    // would add an fsync to every flush, and the game flushes on every settings change.
    if (!exec("PRAGMA synchronous=NORMAL") || !exec(kCreateTable) || !prepare(kSelect, select) ||
        !prepare(kUpsert, upsert) || !prepare("BEGIN", begin) || !prepare("COMMIT", commit)) {
      why = "cannot set up the table (" + lastError() + ")";
      return false;
    }
    return true;
  }

  // Moves an unusable store (and its journal files) out of the way.
  static std::string moveAside(const std::string& file) {
    const std::string aside = asidePath(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) fs::remove_all(file, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code sec;
      if (!fs::exists(file + suffix, sec)) continue;
      fs::rename(file + suffix, aside + suffix, sec);
      if (sec) fs::remove(file + suffix, sec);
    }
    return aside;
  }

  void openOrStartFresh() {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    if (open(path, why)) return;
    close();
    const std::string aside = moveAside(path);
    std::string retryWhy;
    if (open(path, retryWhy)) {
      log("[KeyValueStore::open] %s: %s; moved aside to %s, starting a fresh store", path.c_str(),
          why.c_str(), aside.c_str());
      return;
    }
    // Nowhere to write: keep the game running on a store that lives only in memory.
    close();
    log("[KeyValueStore::open] %s: %s; a fresh file failed too (%s), keeping values in memory only",
        path.c_str(), why.c_str(), retryWhy.c_str());
    std::string memoryWhy;
    if (!open(":memory:", memoryWhy)) close();
  }

  // Runs a lookup; `read` gets the value column of the row when the key exists.
  template <typename Read>
  void lookup(const std::string& key, Read&& read) {
    if (!select) return;
    StatementUse use(select.get());
    sqlite3_bind_text(select.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(select.get()) == SQLITE_ROW) read(select.get());
  }

  template <typename Bind>
  void store(const std::string& key, Bind&& bind) {
    if (!upsert || saveLost) return;
    if (!inTransaction) {
      StatementUse use(begin.get());
      if (sqlite3_step(begin.get()) != SQLITE_DONE) {
        log("[KeyValueStore::set] %s: cannot begin a transaction: %s", path.c_str(),
            lastError().c_str());
        return;
      }
      inTransaction = true;
    }
    StatementUse use(upsert.get());
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bind(upsert.get());
    if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
      log("[KeyValueStore::set] %s: cannot write \"%s\": %s", path.c_str(), key.c_str(),
          lastError().c_str());
      // A full disk or an I/O error can roll the whole transaction back, not just this write;
      // later writes would then each commit on their own.
      if (sqlite3_get_autocommit(db)) {
        log("[KeyValueStore::set] %s: the save in progress was rolled back; its remaining "
            "writes are dropped", path.c_str());
        inTransaction = false;
        saveLost = true;
      }
    }
  }

  void flush() {
    if (saveLost) {
      saveLost = false;  // the next save starts afresh
      return;
    }
    if (!inTransaction || !commit) return;
    StatementUse use(commit.get());
    if (sqlite3_step(commit.get()) != SQLITE_DONE) {
      log("[KeyValueStore::flush] %s: commit failed: %s", path.c_str(), lastError().c_str());
    }
    // A failed COMMIT may leave the transaction open (busy) or rolled back; ask SQLite.
    inTransaction = db && !sqlite3_get_autocommit(db);
  }
};

KeyValueStore::KeyValueStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  impl_->openOrStartFresh();
}

KeyValueStore::~KeyValueStore() { impl_->flush(); }

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
  int result = defaultValue;
  impl_->lookup(key, [&](sqlite3_stmt* s) {
    switch (sqlite3_column_type(s, 0)) {
      case SQLITE_INTEGER:
        result = clampToInt(sqlite3_column_int64(s, 0));
        break;
      case SQLITE_FLOAT:
        // Never written by us, but a foreign file may hold any real (even NaN).
        if (const double d = sqlite3_column_double(s, 0); d == d) {
          result = static_cast<int>(std::clamp(d, double(INT_MIN), double(INT_MAX)));
        }
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (auto v = leadingInteger(text ? text : "")) result = clampToInt(*v);
        break;
      }
      default:
        break;
    }
  });
  return result;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
  bool result = defaultValue;
  impl_->lookup(key, [&](sqlite3_stmt* s) {
    switch (sqlite3_column_type(s, 0)) {
      case SQLITE_INTEGER:
        result = sqlite3_column_int64(s, 0) != 0;
        break;
      case SQLITE_FLOAT:
        result = sqlite3_column_double(s, 0) != 0.0;
        break;
      case SQLITE_TEXT: {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string text = lower(raw ? raw : "");
        if (text == "true" || text == "yes") {
          result = true;
        } else if (text == "false" || text == "no") {
          result = false;
        } else if (auto v = leadingInteger(text)) {
          result = *v != 0;
        }
        break;
      }
      default:
        break;
    }
  });
  return result;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::string result = defaultValue;
  impl_->lookup(key, [&](sqlite3_stmt* s) {
    switch (sqlite3_column_type(s, 0)) {
      case SQLITE_INTEGER:
        result = std::to_string(sqlite3_column_int64(s, 0));
        break;
      case SQLITE_FLOAT: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", sqlite3_column_double(s, 0));
        result = buffer;
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        break;
      }
      default:
        break;
    }
  });
  return result;
}

bool KeyValueStore::hasKey(const std::string& key) {
  bool found = false;
  impl_->lookup(key, [&](sqlite3_stmt*) { found = true; });
  return found;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  impl_->store(key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  impl_->store(key, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value ? 1 : 0); });
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  impl_->store(key, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void KeyValueStore::flush() { impl_->flush(); }

const std::string& KeyValueStore::getPath() const { return impl_->path; }

// --- the process-wide store -------------------------------------------------------------------

namespace {

std::unique_ptr<KeyValueStore>& instanceSlot() {
  static std::unique_ptr<KeyValueStore> instance;
  return instance;
}

// The host sets the writable path at start-up; a tool that never did writes beside itself.
std::string writableDirectory() {
  const std::string& dir = Files::getInstance()->getWritablePath();
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
  auto& slot = instanceSlot();
  if (!slot) slot = std::make_unique<KeyValueStore>((fs::path(writableDirectory()) / kFileName).string());
  return slot.get();
}

void KeyValueStore::destroyInstance() { instanceSlot().reset(); }

}  // namespace engine
