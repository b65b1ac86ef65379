// The player store: defaults, typed reads across kinds, persistence, transactions and files that
// are not a usable store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;


// Collects log lines for the duration of a test.
struct LogCapture {
  // Filled by the sink installed in the constructor, one entry per line logged. Tests may clear or
  // index it directly.
  std::vector<std::string> lines;
  LogCapture() {
    // The sink keeps a pointer to this object, so a capture must stay where it was built. Declared
    // before a store, it is destroyed after it and so also hears what the store logs while
    // closing.
    setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  // Unhooks the sink before lines is destroyed; a later log call would otherwise write into a dead
  // vector.
  ~LogCapture() { setLogSink(nullptr); }
};

// Replaces whatever the file held, since an output stream truncates on opening. Binary mode keeps
// the bytes exact, and the data is on file by the time the function returns because the stream
// closes there.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(KeyValueStore, AbsentKeysReadAsDefaults) {
  TempDirectory dir;
  KeyValueStore store(dir.file("zunbaro.db"));
  EXPECT_EQ(store.getIntegerForKey("coins"), 0);
  EXPECT_FALSE(store.getBoolForKey("created"));
  EXPECT_EQ(store.getStringForKey("items"), "");
  // Asked after the three reads above, so it also shows that reading an absent key does not create
  // it.
  EXPECT_FALSE(store.hasKey("coins"));
  EXPECT_EQ(store.getIntegerForKey("coins", 30), 30);
  EXPECT_TRUE(store.getBoolForKey("music", true));
  EXPECT_EQ(store.getStringForKey("countdown", "-1"), "-1");
}

// What each kind of stored value reads as through each getter.
TEST(KeyValueStore, ReadsAcrossKinds) {
  TempDirectory dir;
  KeyValueStore store(dir.file("zunbaro.db"));
  struct Case {
    const char* key;
    // Selects the setter, and with it the field that counts: intValue for Int and Bool, textValue
    // for Text. The other field is filler.
    enum { Int, Bool, Text } kind;
    int intValue;
    const char* textValue;
    int asInt;
    bool asBool;
    const char* asText;
  };
  // Text reads as the integer it starts with: "7,0,0,0" gives 7, and "abc" gives 0. The boolean is
  // not simply that integer compared with zero, since "true" reads as 0 through the integer getter
  // but as true through the boolean one.
  const Case cases[] = {
      {"int", Case::Int, 1000, "", 1000, true, "1000"},
      {"negative", Case::Int, -1, "", -1, true, "-1"},
      {"zero", Case::Int, 0, "", 0, false, "0"},
      {"bool-true", Case::Bool, 1, "", 1, true, "1"},
      {"bool-false", Case::Bool, 0, "", 0, false, "0"},
      {"text-number", Case::Text, 0, "12", 12, true, "12"},
      {"text-negative", Case::Text, 0, "-1", -1, true, "-1"},
      {"text-leading", Case::Text, 0, "7,0,0,0", 7, true, "7,0,0,0"},
      {"text-word", Case::Text, 0, "abc", 0, false, "abc"},
      {"text-true", Case::Text, 0, "true", 0, true, "true"},
      {"text-empty", Case::Text, 0, "", 0, false, ""},
      {"text-korean", Case::Text, 0, "한국어", 0, false, "한국어"},
  };
  // All keys are written before any is read, so a write that disturbed another key would show.
  // Nothing is flushed in between, so the reads below are of pending values.
  for (const Case& c : cases) {
    if (c.kind == Case::Int) store.setIntegerForKey(c.key, c.intValue);
    if (c.kind == Case::Bool) store.setBoolForKey(c.key, c.intValue != 0);
    if (c.kind == Case::Text) store.setStringForKey(c.key, c.textValue);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.hasKey(c.key));
    EXPECT_EQ(store.getIntegerForKey(c.key), c.asInt);
    EXPECT_EQ(store.getBoolForKey(c.key), c.asBool);
    EXPECT_EQ(store.getStringForKey(c.key), c.asText);
  }
}

TEST(KeyValueStore, KeysAndValuesAreDataNeverSql) {
  TempDirectory dir;
  KeyValueStore store(dir.file("zunbaro.db"));
  // Pasted into a quoted SQL literal, this key would end the literal after the x and drop the
  // table.
  const std::string key = "x'); DROP TABLE kv; --";
  const std::string value = "it's \"quoted\"; DELETE FROM kv";
  store.setStringForKey(key, value);
  store.setIntegerForKey("other", 5);
  // Sends both strings through the database; without the flush they would only have been pending
  // changes.
  store.flush();
  EXPECT_EQ(store.getStringForKey(key), value);
  EXPECT_EQ(store.getIntegerForKey("other"), 5);
}

TEST(KeyValueStore, ReadsSeeUnflushedWritesAndOverwrites) {
  TempDirectory dir;
  KeyValueStore store(dir.file("zunbaro.db"));
  store.setIntegerForKey("golds", 1000);
  EXPECT_EQ(store.getIntegerForKey("golds"), 1000);
  store.setIntegerForKey("golds", 900);
  store.setStringForKey("golds", "800");  // a key holds one value whatever its kind
  // Parsed from the text "800", so the last write replaced the integer 900 instead of sitting
  // beside it under another kind.
  EXPECT_EQ(store.getIntegerForKey("golds"), 800);
}

TEST(KeyValueStore, FlushedValuesPersistAfterReopening) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  {
    // The inner block ends this store's life before the file is opened again, so the values
    // checked below come from the file and not from this object's memory.
    KeyValueStore store(path);
    store.setBoolForKey("created", true);
    store.setIntegerForKey("coins", 30);
    store.setStringForKey("items", "0,0,0,0,0,0,");
    store.flush();
    store.setIntegerForKey("coins", 29);  // committed by the destructor
  }
  KeyValueStore store(path);
  EXPECT_TRUE(store.getBoolForKey("created"));
  EXPECT_EQ(store.getIntegerForKey("coins"), 29);
  EXPECT_EQ(store.getStringForKey("items"), "0,0,0,0,0,0,");
}

// The file itself, as a reader that ignores the write-ahead journal sees it.
int coinsInTheFileItself(const std::string& path) {
  sqlite3* db = nullptr;
  // Stays -1 when the file cannot be opened, the table is not there yet or the key has no row, so
  // -1 means "not in the file" and must not be used as a real amount.
  int coins = -1;
  // With immutable=1 SQLite takes the file as unchanging and skips both locks and the write-ahead
  // journal. The parameter is honoured only because the open call also passes SQLITE_OPEN_URI.
  const std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'coins'", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      coins = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  // Needed after a failed open too, because SQLite normally hands back a handle even then.
  sqlite3_close(db);
  return coins;
}

// A checkpoint puts what was flushed into the file itself (so closing later has nothing to sync)
// and leaves what was not flushed to the next save.
TEST(KeyValueStore, ACheckpointPutsTheFlushedSavesInTheFileAndLeavesTheRestPending) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  {
    KeyValueStore store(path);
    store.setIntegerForKey("coins", 30);
    store.flush();
    EXPECT_EQ(coinsInTheFileItself(path), -1);  // in the journal only, so far
    // Leaves one flushed value (30) and one pending value (29), so the next checks can tell which
    // of them the checkpoint moved.
    store.setIntegerForKey("coins", 29);
    store.checkpoint();
    EXPECT_EQ(coinsInTheFileItself(path), 30);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getIntegerForKey("coins"), 29);
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.getIntegerForKey("coins"), 29);  // the close saved the rest
}

// A second connection sees only what has been flushed: a flush is the commit point.
TEST(KeyValueStore, UnflushedWritesAreInvisibleToOtherReaders) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  KeyValueStore writer(path);
  writer.setIntegerForKey("coins", 5);
  writer.flush();
  writer.setIntegerForKey("coins", 4);
  {
    // This reader is closed before the writer flushes again. The check after that flush uses a new
    // one, so it cannot be answered from anything this one had already read.
    KeyValueStore reader(path);
    EXPECT_EQ(reader.getIntegerForKey("coins"), 5);
  }
  writer.flush();
  KeyValueStore reader(path);
  EXPECT_EQ(reader.getIntegerForKey("coins"), 4);
}

TEST(KeyValueStore, ProcessWideInstanceLivesInTheWritablePath) {
  TempDirectory dir;
  // Drops an instance that an earlier test may have left, so the one obtained below is created
  // after the writable path is set.
  KeyValueStore::destroyInstance();
  Files::getInstance()->setWritablePath(dir.path());
  KeyValueStore* store = KeyValueStore::getInstance();
  EXPECT_EQ(store, KeyValueStore::getInstance());
  // Compared as paths, not strings, so a doubled separator makes no difference.
  EXPECT_EQ(fs::path(store->getPath()), fs::path(dir.file("zunbaro.db")));
  store->setIntegerForKey("coins", 7);  // pending: destroyInstance commits it
  KeyValueStore::destroyInstance();
  EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("coins"), 7);
  // The instance and the writable path are shared by the whole process. The instance goes first,
  // while its directory still exists, and then the path is reset so later tests do not inherit it.
  KeyValueStore::destroyInstance();
  Files::getInstance()->setWritablePath("");
}

// Returns the first row of SQLite's check, which is "ok" for a sound file. If the file cannot be
// opened or checked the result stays empty, so a comparison with "ok" fails then as well.
std::string integrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

// A valid database whose first table page has been overwritten: opens, fails its check.
std::string damagedDatabase(const TempDirectory& dir) {
  const std::string path = dir.file("damaged.db");
  {
    KeyValueStore store(path);
    // About 20,000 bytes of values, far more than one 4096-byte page holds, so the table spreads
    // over several pages.
    for (int i = 0; i < 200; ++i) store.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Moves everything into the main file and gives up the write-ahead journal. Otherwise an intact
  // copy of a page in the journal could hide the damage made below.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Opening for both input and output keeps the existing contents; output alone would empty the
  // file.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // With 4096-byte pages, the second page starts at offset 4096. The first page, which holds the
  // database header, is untouched, so the file is still recognised as a database.
  f.seekp(4096 + 8);
  const std::string junk(1000, '\x5a');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  return path;
}

// Each kind of unusable file: moved aside, one log line naming it, a fresh working store.
TEST(KeyValueStore, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    // Builds the bad file in the given directory and returns its path. The test must use that
    // path, since damagedDatabase picks a different file name. The lambdas capture nothing, which
    // lets them convert to this plain function pointer.
    std::string (*make)(const TempDirectory&);
  };
  const Case cases[] = {
      {"garbage",
       [](const TempDirectory& d) {
         const std::string p = d.file("zunbaro.db");
         std::string bytes;
         // A fixed formula, so each run gets the same bytes: 0, then 7919 % 251 = 138, and so on.
         for (int i = 0; i < 9000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
         writeFile(p, bytes);
         return p;
       }},
      {"text file",
       [](const TempDirectory& d) {
         const std::string p = d.file("zunbaro.db");
         writeFile(p, "coins=30\ngolds=1000\n");
         return p;
       }},
      {"truncated header",
       [](const TempDirectory& d) {
         const std::string p = d.file("zunbaro.db");
         // The explicit length of 16 keeps the zero byte that ends SQLite's signature. With 40
         // more bytes the file is 56 long, short of the 100-byte header that the signature
         // promises.
         writeFile(p, std::string("SQLite format 3\0", 16) + std::string(40, '\xff'));
         return p;
       }},
      {"damaged page", damagedDatabase},
      {"directory in the way",
       [](const TempDirectory& d) {
         const std::string p = d.file("zunbaro.db");
         // The nested directory makes the obstacle non-empty, so it cannot be cleared by a plain
         // directory removal; it has to be renamed.
         fs::create_directories(p + "/inside");
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const std::string path = c.make(dir);
    // Starts after the bad file is made, because damagedDatabase opens a store of its own whose
    // log lines must not count here.
    LogCapture logs;
    {
      KeyValueStore store(path);
      EXPECT_EQ(store.getIntegerForKey("coins"), 0);
      store.setIntegerForKey("coins", 30);
      store.flush();
    }
    // Checked once the store has closed, so the single line covers opening, saving and closing. It
    // is an assertion because the next check indexes the first line.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_THAT(logs.lines[0], ::testing::HasSubstr(path));
    EXPECT_TRUE(fs::exists(path + ".corrupt-1")) << "the old file is kept for inspection";
    EXPECT_EQ(integrityOf(path), "ok");
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("coins"), 30);
  }
}

// The page numbers of the store's table leaves, in key order.
std::vector<int> leafPages(const std::string& path) {
  sqlite3* db = nullptr;
  std::vector<int> pages;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  // dbstat is an optional part of SQLite. Where it is not built in, preparing fails and the list
  // comes back empty, which the caller's minimum-size assertion catches. A page's path is its
  // position in the tree, so sorting by it gives key order.
  if (sqlite3_prepare_v2(db,
                         "SELECT pageno FROM dbstat WHERE name = 'kv' AND pagetype = 'leaf' "
                         "ORDER BY path",
                         -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) pages.push_back(sqlite3_column_int(s, 0));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return pages;
}

// A record whose middle table page is destroyed: it is set aside, and everything on the pages
// before and after the damage (here the statistics and trophies, at both ends of the key order)
// starts the fresh store. The integrity report is one short line.
TEST(KeyValueStore, ADamagedStoreIsSetAsideAndWhatStillReadsIsRecovered) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  {
    KeyValueStore store(path);
    store.setIntegerForKey("die", 4);
    store.setIntegerForKey("level0", 7);
    // Filler that sorts between "level0" and "sun" and pushes them onto separate pages. Starting
    // at 1000 keeps every number four digits long, so text order matches numeric order.
    for (int i = 0; i < 200; ++i) store.setStringForKey("m" + std::to_string(1000 + i), std::string(100, 'v'));
    store.setIntegerForKey("sun", 31);
    store.setBoolForKey("thophy3", true);
    store.setIntegerForKey("vc", 12);
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::vector<int> leaves = leafPages(path);
  // With five leaves the middle one is index 2, leaving two intact leaves on each side for the
  // keys that must be recovered.
  ASSERT_GE(leaves.size(), 5u);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 5 starts at 4 * 4096 = 16384. The junk covers exactly
    // one page, its header included, and spares its neighbours.
    f.seekp(static_cast<std::streamoff>(leaves[leaves.size() / 2] - 1) * 4096);
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  LogCapture logs;
  KeyValueStore store(path);
  EXPECT_EQ(store.mode(), KeyValueStore::Mode::ReadWrite);
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_THAT(logs.lines[0], ::testing::HasSubstr("moved aside to " + path + ".corrupt-1"));
  // SQLite's integrity report can run to many rows; these two checks keep it from spilling into
  // the log.
  EXPECT_EQ(logs.lines[0].find('\n'), std::string::npos) << logs.lines[0];
  EXPECT_LT(logs.lines[0].size(), 400u) << logs.lines[0];
  EXPECT_EQ(store.getIntegerForKey("die"), 4);
  EXPECT_EQ(store.getIntegerForKey("level0"), 7);
  EXPECT_EQ(store.getIntegerForKey("sun"), 31);
  EXPECT_TRUE(store.getBoolForKey("thophy3"));
  EXPECT_EQ(store.getIntegerForKey("vc"), 12);
  EXPECT_FALSE(store.hasUnsavedChanges()) << "recovered into the file, not only in memory";
  EXPECT_EQ(integrityOf(path), "ok");
}

TEST(KeyValueStore, EachBadFileGetsItsOwnAsideName) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  for (int round = 1; round <= 2; ++round) {
    // In the second round this overwrites the fresh store the first one left, whose object was
    // destroyed at the end of that round. The name ending in 1 is taken by then, so the second
    // file must get 2.
    writeFile(path, "not a database, round " + std::to_string(round));
    KeyValueStore store(path);
  }
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
}

TEST(KeyValueStore, AGoodStoreOpensWithoutALogLine) {
  TempDirectory dir;
  const std::string path = dir.file("zunbaro.db");
  { KeyValueStore(path).setIntegerForKey("coins", 1); }
  // Starts after the first store has created the file and closed, so only the opening of an
  // existing good store is judged.
  LogCapture logs;
  KeyValueStore store(path);
  EXPECT_EQ(store.getIntegerForKey("coins"), 1);
  EXPECT_TRUE(logs.lines.empty());
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

}  // namespace
}  // namespace engine
