// Helpers for the store tests that need a real file in a real situation: a raw second SQLite
// connection (to hold the lock or look at what the file holds), a child process (to drop root's
// rights or limit the file size) and a read-only directory.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace engine::testing {

// A second connection to a store file, as another process would hold it.
class RawConnection {
 public:
  explicit RawConnection(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawConnection() { sqlite3_close_v2(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // The committed text of a key as the file holds it, or nothing when absent.
  std::optional<std::string> value(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = text ? text : "";
      }
    }
    sqlite3_finalize(s);
    return out;
  }

  std::string integrity() {
    sqlite3_stmt* s = nullptr;
    std::string result = "cannot check";
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Runs `body` in a forked child and returns its exit status (the body's return value), or -1
// when it died otherwise. A failed EXPECT inside the child does not reach the parent: bodies
// return a nonzero code for each failure they find.
inline int runInChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root ignores file permissions; a child that must meet a read-only directory becomes nobody.
inline bool dropRootRights() {
  if (geteuid() != 0) return true;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

}  // namespace engine::testing
