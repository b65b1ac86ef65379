// The store in trouble, each case on a real file: another process holding the lock, a read-only
// directory or file, a full disk, no directory at all, two processes saving at once. A good
// record is never set aside, a save is whole or absent, and each trouble is said once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ResourceTestSupport.h"
#include "StoreTestSupport.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreFile.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::RawConnection;
using testing::runInChild;

constexpr int kKeysPerSave = 40;

std::string keyName(int i) { return "score" + std::to_string(i); }

void saveGeneration(KeyValueStore& store, int generation) {
  for (int i = 0; i < kKeysPerSave; ++i) store.setIntegerForKey(keyName(i), generation);
  store.flush();
}

// A store holding one whole save of generation 1.
std::string goodStore(const TempDirectory& dir, const std::string& name = "zunbaro.db") {
  const std::string path = dir.file(name);
  KeyValueStore store(path);
  saveGeneration(store, 1);
  return path;
}

TEST(KeyValueStoreTrouble, ASaveWhileAnotherProcessHoldsTheLockWaitsAndIsRetriedWhole) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  KeyValueStore store(path);
  RawConnection other(path);
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)"));

  LogCapture logs;
  saveGeneration(store, 2);  // waits out the busy timeout, then keeps the save in memory
  saveGeneration(store, 3);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.getIntegerForKey(keyName(0)), 3) << "the game goes on with its own values";
  EXPECT_EQ(logs.count("another process holds the store"), 1u) << "said once, not per save";
  {
    RawConnection reader(path);
    for (int i = 0; i < kKeysPerSave; ++i) EXPECT_EQ(reader.value(keyName(i)), "1") << i;
  }

  ASSERT_TRUE(other.exec("COMMIT"));
  store.flush();
  EXPECT_FALSE(store.hasUnsavedChanges());
  RawConnection reader(path);
  for (int i = 0; i < kKeysPerSave; ++i) EXPECT_EQ(reader.value(keyName(i)), "3") << i;
  EXPECT_EQ(reader.value("other"), "1") << "the other process's save is kept too";
}

// Another program keeps the store exclusively locked (a rollback-journal file under an exclusive
// lock cannot even be read).
void holdExclusively(RawConnection& other) {
  ASSERT_TRUE(other.exec("PRAGMA journal_mode=DELETE"));
  ASSERT_TRUE(
      other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                 "INSERT OR REPLACE INTO kv VALUES ('other', 1)"));
}

void release(RawConnection& other) {
  ASSERT_TRUE(other.exec("ROLLBACK; PRAGMA locking_mode=NORMAL"));
  ASSERT_TRUE(other.exec("SELECT 1 FROM kv"));  // releases the exclusive lock
}

// Locked at the start: left alone, not taken for corruption; what the run set never reaches
// the file and is kept aside at the end.
TEST(KeyValueStoreTrouble, AStoreLockedAtStartIsLeftAloneAndNeverSetAside) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  RawConnection other(path);
  holdExclusively(other);
  LogCapture logs;
  {
    KeyValueStore store(path);
    EXPECT_EQ(store.mode(), KeyValueStore::Mode::MemoryOnly);
    store.setIntegerForKey(keyName(0), 9);
    store.flush();
    EXPECT_EQ(store.getIntegerForKey(keyName(0)), 9);
    EXPECT_EQ(store.retry(), KeyValueStore::Retry::Nothing) << "still locked";
    EXPECT_EQ(logs.lines.size(), 1u);
  }
  EXPECT_EQ(logs.count("kept aside in " + path + ".unsaved-1"), 1u);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  release(other);
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.mode(), KeyValueStore::Mode::ReadWrite);
  for (int i = 0; i < kKeysPerSave; ++i) EXPECT_EQ(reopened.getIntegerForKey(keyName(i)), 1) << i;
  EXPECT_EQ(RawConnection(path + ".unsaved-1").value(keyName(0)), "9");
}

// The lock ends while the game runs: a later retry opens the file, reads come from it, and what
// the run had set on its stand-in values is kept aside instead of written over it.
TEST(KeyValueStoreTrouble, AStoreLockedAtStartOpensOnALaterRetryAndKeepsTheRunAside) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  RawConnection other(path);
  holdExclusively(other);
  KeyValueStore store(path);
  ASSERT_EQ(store.mode(), KeyValueStore::Mode::MemoryOnly);
  store.setIntegerForKey(keyName(0), 9);
  store.setIntegerForKey("earned", 5);
  store.flush();
  release(other);

  LogCapture logs;
  EXPECT_EQ(store.retry(), KeyValueStore::Retry::Opened);
  EXPECT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.count("can be read now"), 1u);
  EXPECT_EQ(store.mode(), KeyValueStore::Mode::ReadWrite);
  EXPECT_EQ(store.getIntegerForKey(keyName(0)), 1) << "the file's record, not the stand-in";
  EXPECT_FALSE(store.hasKey("earned"));
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(store.keptAside(), path + ".unsaved-1");
  RawConnection aside(store.keptAside());
  EXPECT_EQ(aside.value(keyName(0)), "9");
  EXPECT_EQ(aside.value("earned"), "5");

  store.setIntegerForKey(keyName(2), 2);  // and the game saves normally from here on
  store.flush();
  EXPECT_EQ(RawConnection(path).value(keyName(2)), "2");
  EXPECT_EQ(RawConnection(path).value(keyName(0)), "1");
}

// A save while another process holds the write lock returns after a few milliseconds' wait (a
// few busy-handler calls), never the whole start-up timeout; a retry on a later frame saves it
// once the lock is gone. The figures are printed, not asserted against the clock.
TEST(KeyValueStoreTrouble, ASaveAgainstAHeldLockWaitsBrieflyAndALaterRetrySavesIt) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  KeyValueStore store(path);
  RawConnection other(path);
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)"));
  LogCapture logs;
  const long before = store.busyCalls();
  const auto started = std::chrono::steady_clock::now();
  saveGeneration(store, 2);
  const auto waited = std::chrono::steady_clock::now() - started;
  const long calls = store.busyCalls() - before;
  EXPECT_LE(calls, StoreFile::kFrameBusyMs);
  EXPECT_GE(calls, 1) << "it did wait a little for the lock";
  std::printf("a save against a held lock: %ld busy calls, %.1f ms\n", calls,
              std::chrono::duration<double, std::milli>(waited).count());
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.retry(), KeyValueStore::Retry::Nothing);
  EXPECT_LE(store.busyCalls() - before, 2 * StoreFile::kFrameBusyMs);

  ASSERT_TRUE(other.exec("COMMIT"));
  EXPECT_EQ(store.retry(), KeyValueStore::Retry::Saved);
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(RawConnection(path).value(keyName(0)), "2");
}

// Shut down while the lock is still held: the last save waits a bounded time, then keeps the
// changes aside and says so in one line.
TEST(KeyValueStoreTrouble, ShutDownUnderAHeldLockKeepsTheUnsavedChangesAsideAndSaysSo) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  RawConnection other(path);
  LogCapture logs;
  {
    KeyValueStore store(path);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)"));
    saveGeneration(store, 2);
    logs.lines.clear();
  }
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_THAT(logs.lines[0], ::testing::HasSubstr("40 changes were not saved"));
  EXPECT_THAT(logs.lines[0], ::testing::HasSubstr(path + ".unsaved-1"));
  ASSERT_TRUE(other.exec("COMMIT"));
  EXPECT_EQ(RawConnection(path).value(keyName(0)), "1");
  EXPECT_EQ(RawConnection(path + ".unsaved-1").value(keyName(0)), "2");
}

// A good record where nothing may be written: read and used, this run's changes in memory, one
// warning however often the game saves, and the file exactly as it was.
TEST(KeyValueStoreTrouble, AReadOnlyStoreIsReadAndUsedWithChangesInMemory) {
  struct Case {
    const char* name;
    bool lockDirectory;
  };
  for (const Case& c : {Case{"read-only directory", true}, Case{"read-only file", false}}) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const std::string path = goodStore(dir);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (c.lockDirectory) {
      fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    } else {
      fs::permissions(dir.path(), fs::perms::others_all, fs::perm_options::add);
    }
    const int failures = runInChild([&] {
      if (!testing::dropRootRights()) return 100;
      LogCapture logs;
      int bad = 0;
      KeyValueStore store(path);
      bad += store.mode() != KeyValueStore::Mode::ReadOnly;
      bad += store.getIntegerForKey(keyName(5)) != 1;
      for (int generation = 2; generation <= 4; ++generation) saveGeneration(store, generation);
      bad += store.getIntegerForKey(keyName(5)) != 4;
      bad += logs.lines.size() != 1;
      return bad;
    });
    ASSERT_NE(failures, 100) << "cannot drop root's rights to meet the read-only directory";
    EXPECT_EQ(failures, 0);
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    RawConnection reader(path);
    for (int i = 0; i < kKeysPerSave; ++i) EXPECT_EQ(reader.value(keyName(i)), "1") << i;
  }
}

// A file that is not a store, in a directory where it cannot be renamed aside: it is kept as it
// is (never deleted) and the run goes on in memory.
TEST(KeyValueStoreTrouble, AnUnusableFileThatCannotBeMovedAsideIsKept) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  std::ofstream(path) << "not a database";
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int failures = runInChild([&] {
    if (!testing::dropRootRights()) return 100;
    KeyValueStore store(path);
    store.setIntegerForKey("coins", 30);
    store.flush();
    return (store.mode() != KeyValueStore::Mode::MemoryOnly) +
           (store.getIntegerForKey("coins") != 30);
  });
  ASSERT_NE(failures, 100) << "cannot drop root's rights to meet the read-only directory";
  EXPECT_EQ(failures, 0);
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "not a database");
}

// A disk that fills up (the file-size limit stands in for it): the file keeps its last whole
// save, the trouble is said once, the game goes on with its values, and once there is room
// again the next flush saves them all.
TEST(KeyValueStoreTrouble, AFullDiskKeepsTheLastWholeSaveAndSaysSoOnce) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  const int failures = runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    LogCapture logs;
    int bad = 0;
    KeyValueStore store(path);
    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit full = normal;
    full.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &full);
    for (int generation = 2; generation <= 4; ++generation) {
      for (int i = 0; i < 100; ++i)
        store.setStringForKey("big" + std::to_string(i), std::string(2000, 'x'));
      saveGeneration(store, generation);
    }
    bad += !store.hasUnsavedChanges();
    bad += store.getIntegerForKey(keyName(0)) != 4;
    bad += logs.count("cannot be written") != 1;
    {
      RawConnection reader(path);
      bad += reader.value(keyName(0)) != "1";
      bad += reader.value("big0").has_value();
    }
    setrlimit(RLIMIT_FSIZE, &normal);
    store.setIntegerForKey(keyName(1), 5);
    store.flush();
    bad += store.hasUnsavedChanges();
    return bad;
  });
  EXPECT_EQ(failures, 0);
  RawConnection reader(path);
  EXPECT_EQ(reader.integrity(), "ok");
  EXPECT_EQ(reader.value(keyName(0)), "4");
  EXPECT_EQ(reader.value(keyName(1)), "5");
  EXPECT_EQ(reader.value("big99"), std::string(2000, 'x'));
}

TEST(KeyValueStoreTrouble, NoDirectoryForTheStoreStillGivesAWorkingStoreInMemory) {
  TempDirectory dir;
  std::ofstream(dir.file("plain-file")) << "x";
  LogCapture logs;
  KeyValueStore store(dir.file("plain-file/sub/zunbaro.db"));
  EXPECT_EQ(store.mode(), KeyValueStore::Mode::MemoryOnly);
  store.setIntegerForKey("coins", 30);
  store.flush();
  EXPECT_EQ(store.getIntegerForKey("coins"), 30);
  EXPECT_TRUE(store.hasKey("coins"));
  EXPECT_EQ(logs.lines.size(), 1u);
}

// Two game processes (two windows) saving the same keys at once: every save lands whole, and
// at every moment the file holds one whole save of one of them.
TEST(KeyValueStoreTrouble, TwoProcessesSavingAtOnceEachSaveWhole) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  constexpr int kSaves = 150;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    if (children[p] == 0) {
      KeyValueStore store(path);
      int lost = 0;
      for (int n = 1; n <= kSaves; ++n) {
        for (int i = 0; i < kKeysPerSave; ++i) {
          store.setStringForKey(keyName(i), std::to_string(p) + ":" + std::to_string(n));
        }
        store.flush();
        // A save that met the other's lock is retried on later frames, as the game does.
        for (int frame = 0; frame < 1000 && store.hasUnsavedChanges(); ++frame) store.retry();
        lost += store.hasUnsavedChanges();
      }
      _exit(lost);
    }
  }
  int mixed = 0, looks = 0;
  for (bool running = true; running;) {
    RawConnection reader(path);
    ASSERT_TRUE(reader.exec("BEGIN"));  // one snapshot for the whole look
    const auto first = reader.value(keyName(0));
    for (int i = 1; i < kKeysPerSave; ++i) mixed += reader.value(keyName(i)) != first;
    reader.exec("COMMIT");
    ++looks;
    running =
        waitpid(children[0], nullptr, WNOHANG) == 0 || waitpid(children[1], nullptr, WNOHANG) == 0;
    if (!running) break;
  }
  for (pid_t child : children) {
    int status = 0;
    if (waitpid(child, &status, 0) == child) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was not written";
    }
  }
  EXPECT_EQ(mixed, 0) << "in " << looks << " looks";
  RawConnection reader(path);
  EXPECT_EQ(reader.integrity(), "ok");
  const auto last = reader.value(keyName(0));
  ASSERT_TRUE(last);
  EXPECT_THAT(*last, ::testing::EndsWith(":" + std::to_string(kSaves)));
  for (int i = 1; i < kKeysPerSave; ++i) EXPECT_EQ(reader.value(keyName(i)), last) << i;
}

TEST(KeyValueStoreTrouble, FlushesInsideATransactionCommitOnceAtItsEnd) {
  TempDirectory dir;
  const std::string path = goodStore(dir);
  KeyValueStore store(path);
  RawConnection reader(path);
  {
    KeyValueStore::Transaction outer(store);
    store.setIntegerForKey(keyName(0), 2);
    store.flush();
    {
      KeyValueStore::Transaction inner(store);
      store.setIntegerForKey(keyName(1), 2);
      store.flush();
    }
    EXPECT_EQ(reader.value(keyName(0)), "1") << "nothing lands before the outer end";
    EXPECT_EQ(reader.value(keyName(1)), "1");
    EXPECT_EQ(store.getIntegerForKey(keyName(1)), 2);
  }
  EXPECT_EQ(reader.value(keyName(0)), "2");
  EXPECT_EQ(reader.value(keyName(1)), "2");
  EXPECT_FALSE(store.hasUnsavedChanges());
}

}  // namespace
}  // namespace engine
