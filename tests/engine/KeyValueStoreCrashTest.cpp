// A save interrupted by the process being killed: the store holds one whole save, never a mix,
// and never loses a save that had been flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

constexpr int kKeysPerSave = 40;

std::string keyName(int i) { return "score" + std::to_string(i); }

// The child: saves generation after generation of 40 keys, reporting each flushed generation
// on the pipe, until it is killed.
[[noreturn]] void saveForever(const std::string& path, int firstGeneration, int reportFd) {
  KeyValueStore store(path);
  for (int generation = firstGeneration;; ++generation) {
    for (int i = 0; i < kKeysPerSave; ++i) {
      // Mixed kinds, as a real save writes them.
      if (i % 3 == 0) {
        store.setStringForKey(keyName(i), std::to_string(generation) + ",0,0,0");
      } else {
        store.setIntegerForKey(keyName(i), generation);
      }
    }
    store.flush();
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(2);
  }
}

std::string quickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

TEST(KeyValueStoreCrash, AChildKilledWhileSavingLeavesOneWholeSave) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> killAfterMicros(2000, 60000);

  int expectedAtLeast = 0;  // the newest generation a previous round found
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveForever(path, expectedAtLeast + 1, fds[1]);
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(killAfterMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died on its own";

    // The last generation the child reported as flushed.
    int lastFlushed = expectedAtLeast, reported = 0;
    ssize_t n;
    while ((n = read(fds[0], &reported, sizeof reported)) == sizeof reported)
      lastFlushed = reported;
    close(fds[0]);

    EXPECT_EQ(quickCheck(path), "ok");
    KeyValueStore store(path);
    const int found = store.getIntegerForKey(keyName(1));
    // Flushed saves survive; the save in progress is either wholly there or wholly absent.
    EXPECT_GE(found, lastFlushed);
    EXPECT_LE(found, lastFlushed + 1);
    for (int i = 0; i < kKeysPerSave; ++i) {
      const int value = store.getIntegerForKey(keyName(i));
      ASSERT_EQ(value, found) << keyName(i) << " is from another save";
    }
    expectedAtLeast = found;
  }
  EXPECT_GT(expectedAtLeast, 0) << "the child never completed a save";
}

// A disk that fills up in the middle of a save (the file-size limit stands in for it), and the
// process dies before there is room again: the file holds the previous whole save, nothing of
// the failed one.
TEST(KeyValueStoreCrash, ADiskFullInASaveKeepsThePreviousWholeSave) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  {
    KeyValueStore store(path);
    store.setIntegerForKey("hearts", 1);
    store.setIntegerForKey("gold", 1);
    store.flush();
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    KeyValueStore store(path);
    rlimit full{};
    getrlimit(RLIMIT_FSIZE, &full);
    full.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &full);
    store.setIntegerForKey("hearts", 2);
    for (int i = 0; i < 200; ++i) {
      store.setStringForKey("big" + std::to_string(i), std::string(20000, 'x'));
    }
    store.setIntegerForKey("gold", 2);
    store.flush();
    _exit(store.hasUnsavedChanges() ? 0 : 1);  // dies with the save still in memory
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) != 0) GTEST_SKIP() << "the file-size limit is not enforced here";

  EXPECT_EQ(quickCheck(path), "ok");
  KeyValueStore store(path);
  EXPECT_EQ(store.getIntegerForKey("hearts"), 1);
  EXPECT_EQ(store.getIntegerForKey("gold"), 1);
  EXPECT_FALSE(store.hasKey("big0"));
}

}  // namespace
}  // namespace engine
