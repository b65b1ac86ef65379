// A start that cannot read (or write) the record never writes over it: neither into the store
// nor through a host copy, which overrules the store at the next start. Each way a start can
// fail runs the record's own saves; the next good start finds the good record whole.
#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/ResourceTestSupport.h"
#include "engine/StoreTestSupport.h"
#include "RecordFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace record_test {
namespace {

namespace fs = std::filesystem;
using engine::testing::RawConnection;

// Everything a player would miss, in one line.
std::string summary() {
  std::ostringstream out;
  tUserLevel first, second;
  UserOptions::getLevel(0, first);
  UserOptions::getLevel(1, second);
  out << "hearts " << UserOptions::getGameCoins() << ", gold " << UserOptions::getGolds()
      << ", item 1 " << UserOptions::getItemCount(1) << ", 1-1 " << first.locked << first.perfect
      << first.suns << first.hearts << " best " << UserOptions::getScore(0) << ", 1-2 "
      << second.locked << second.perfect << second.suns << " best " << UserOptions::getScore(1)
      << ", vc " << UserOptions::getVC() << ", sun " << UserOptions::getSun() << ", die "
      << UserOptions::getDie() << ", trophy 0 " << UserOptions::getThopy(0) << ", music "
      << UserOptions::getMusic();
  return out.str();
}

// A won 1-1 with everything it records, and a few hearts bought.
void winFirstLevel() {
  {
    UserOptions::SaveTransaction save;
    UserOptions::setScore(47040, 0);
    UserOptions::saveLevel(0, 3, true, 4);
    UserOptions::addVC(1);
    UserOptions::addSun(3);
    UserOptions::newThopy(0);
  }
  UserOptions::setGameCoins(12);
  UserOptions::setItemCount(1, 2);
}

// A run's worth of saves: hearts spent, gold spent, a level played, a setting changed.
void playARun() {
  UserOptions::setGameCoins(3);
  UserOptions::updateGolds(-500);
  {
    UserOptions::SaveTransaction save;
    UserOptions::setScore(3400, 1);
    UserOptions::saveLevel(1, 1, false, 0);
    UserOptions::addDie(2);
  }
  UserOptions::setMusic(false);
  for (int frame = 0; frame < 3; ++frame) UserOptions::retryStore();
}

class RecordStartFailure : public RecordTest {
 protected:
  // The good record on disk and with the host, the game shut down.
  std::string makeGoodRecord() {
    giveHostRecordMethods();
    record();
    winFirstLevel();
    const std::string good = summary();
    closeStore();
    return good;
  }

  // One start in a child process (which may give up root's rights or limit the file size),
  // running the record's own saves. The host's copy comes back to this process as the child
  // left it; the exit status counts the copies the child sent.
  int startAndPlayInChild(const std::function<void()>& inChild) {
    const std::string copyFile = storeDirectory() + "/host-copy";
    const int sent = engine::testing::runInChild([&] {
      inChild();
      const size_t before = savedCopies_.size();
      restart();
      playARun();
      closeStore();
      const int copies = static_cast<int>(savedCopies_.size() - before);
      rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &unlimited);
      std::ofstream(copyFile) << hostCopy_;
      return copies;
    });
    std::ifstream in(copyFile);
    std::getline(in, hostCopy_);
    return sent;
  }
};

// Another program holds the store while the game starts: exclusively (the file cannot even be
// read) or only its write lock (read, but no save goes through).
TEST_F(RecordStartFailure, ALockAcrossTheStartLeavesTheGoodRecordWhole) {
  struct Case {
    const char* name;
    const char* lockSql;
  };
  const Case cases[] = {
      {"locked exclusively",
       "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
       "INSERT OR REPLACE INTO kv VALUES ('other', 1)"},
      {"write lock held", "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closeStore();
    for (const auto& entry : fs::directory_iterator(storeDirectory())) fs::remove(entry.path());
    restart();
    const std::string good = makeGoodRecord();
    const std::string goodCopy = hostCopy_;
    {
      RawConnection other(storeDirectory() + "/record.db");
      ASSERT_TRUE(other.exec(c.lockSql));
      EXPECT_EQ(startAndPlayInChild([] {}), 0) << "no host copy of an unsaved record";
      other.exec("ROLLBACK; PRAGMA locking_mode=NORMAL; SELECT 1 FROM kv");
    }
    EXPECT_EQ(hostCopy_, goodCopy);
    restart();
    EXPECT_EQ(summary(), good);
    closeStore();
  }
}

// Files the game's user cannot read, cannot write, or a disk with no room.
TEST_F(RecordStartFailure, AStoreThatCannotBeReadOrWrittenLeavesTheGoodRecordWhole) {
  const std::string good = makeGoodRecord();
  const std::string goodCopy = hostCopy_;
  const std::string path = storeDirectory() + "/record.db";
  struct Case {
    const char* name;
    fs::perms fileMode;
    std::function<void()> inChild;
  };
  const Case cases[] = {
      {"not readable by the game's user", fs::perms::owner_read | fs::perms::owner_write,
       [] {
         if (!engine::testing::dropRootRights()) _exit(100);
       }},
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       [] {
         if (!engine::testing::dropRootRights()) _exit(100);
       }},
      {"no room on the disk", fs::perms::owner_read | fs::perms::owner_write,
       [] {
         signal(SIGXFSZ, SIG_IGN);
         rlimit full{1, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &full);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(storeDirectory(), fs::perms::all);
    fs::permissions(path, c.fileMode);
    EXPECT_EQ(startAndPlayInChild(c.inChild), 0) << "no host copy of an unsaved record";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(hostCopy_, goodCopy);
    restart();
    EXPECT_EQ(summary(), good);
    closeStore();
  }
}

// A store that fails its integrity check is set aside; what still reads in it (here all of it:
// the damage is in the file's bookkeeping) and the host copy give the good record back whole, and
// the game saves on in the fresh store.
TEST_F(RecordStartFailure, ACorruptStoreIsSetAsideAndTheGoodRecordComesBackWhole) {
  const std::string good = makeGoodRecord();
  const std::string path = storeDirectory() + "/record.db";
  {
    RawConnection db(path);
    ASSERT_TRUE(db.exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"));
  }
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(36);  // the header's count of free pages: wrong, so the check fails
    f.write("\0\0\0\7", 4);
  }
  engine::testing::LogCapture logs;
  restart();
  EXPECT_EQ(summary(), good);
  ASSERT_EQ(logs.count("moved aside"), 1u);
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  playARun();
  const std::string played = summary();
  restart();
  EXPECT_EQ(summary(), played);
  EXPECT_EQ(UserOptions::getVC(), 1);
  EXPECT_TRUE(UserOptions::getThopy(0));
}

// The lock ends while the game runs: the record goes on from the store with one warning line,
// what the run had earned on its stand-in record is kept aside, and from then on saves and host
// copies work as always.
TEST_F(RecordStartFailure, AStoreThatOpensLaterIsReadAndTheRunSoFarKeptAside) {
  const std::string good = makeGoodRecord();
  const std::string path = storeDirectory() + "/record.db";
  RawConnection other(path);
  ASSERT_TRUE(other.exec(
      "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
      "INSERT OR REPLACE INTO kv VALUES ('other', 1)"));
  const size_t copiesBefore = savedCopies_.size();
  restart();
  ASSERT_EQ(store().mode(), engine::KeyValueStore::Mode::MemoryOnly);
  playARun();
  EXPECT_EQ(UserOptions::getGameCoins(), 3) << "the run plays on a record in memory";
  EXPECT_EQ(savedCopies_.size(), copiesBefore);

  other.exec("ROLLBACK; PRAGMA locking_mode=NORMAL; SELECT 1 FROM kv");
  engine::testing::LogCapture logs;
  UserOptions::retryStore();
  EXPECT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.count("can be read now"), 1u);
  EXPECT_EQ(summary(), good);
  EXPECT_EQ(RawConnection(path + ".unsaved-1").value("coins"), "3") << "kept aside";

  UserOptions::setGameCoins(11);
  ASSERT_EQ(savedCopies_.size(), copiesBefore + 1);
  EXPECT_THAT(savedCopies_.back(), ::testing::StartsWith("11;1000;0,2,0,0,0,0,;47040,0,1,3,4;"));
  restart();
  EXPECT_EQ(UserOptions::getGameCoins(), 11);
  EXPECT_EQ(UserOptions::getScore(0), 47040);
}

// A save the store could not take sends its host copy only once a later frame has saved it.
TEST_F(RecordStartFailure, AHostCopyFollowsTheSaveItCopiesNotTheAttempt) {
  giveHostRecordMethods();
  record();
  const std::string path = store().getPath();
  RawConnection other(path);
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)"));
  const size_t before = savedCopies_.size();
  UserOptions::setGameCoins(21);
  UserOptions::retryStore();
  EXPECT_EQ(savedCopies_.size(), before) << "the store does not hold it yet";
  ASSERT_TRUE(other.exec("COMMIT"));
  // The retry is the record's own: scheduled with the frame, not called by the screens.
  engine::Director::getInstance()->getScheduler()->update(UserOptions::kStoreRetrySeconds);
  ASSERT_EQ(savedCopies_.size(), before + 1);
  EXPECT_THAT(savedCopies_.back(), ::testing::StartsWith("21;"));
}

}  // namespace
}  // namespace record_test
