// The record never loses or half-writes a save and survives values it did not expect: a won
// level lands as one save, values near the integer limits add without overflowing, and a host
// copy that does not read leaves the first-run wallet.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "RecordFixture.h"
#include "engine/base/Log.h"

namespace record_test {
namespace {

using RecordReliability = RecordTest;

// What another connection sees committed in the record's file.
std::string committedText(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "<absent>";
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return out;
}

// The game-over flow of a won level: everything it records is one commit and one host copy.
TEST_F(RecordReliability, AWonLevelIsOneSaveAndOneCopy) {
  giveHostRecordMethods();
  record();
  const std::string path = store().getPath();
  savedCopies_.clear();
  {
    UserOptions::SaveTransaction save;
    UserOptions::setScore(4200, 3);
    EXPECT_TRUE(UserOptions::saveLevel(3, 2, true, 1));
    UserOptions::newThopy(19);
    UserOptions::addOnLeaf(2);
    UserOptions::addVC(1);
    UserOptions::addSun(2);
    EXPECT_EQ(committedText(path, "level3"), "1,0,0,0") << "nothing lands before the end";
    EXPECT_EQ(committedText(path, "sun"), "<absent>");
    EXPECT_TRUE(savedCopies_.empty());
    EXPECT_EQ(levelText(3), "0,1,2,1") << "the record reads its own changes meanwhile";
  }
  EXPECT_EQ(committedText(path, "level3"), "0,1,2,1");
  EXPECT_EQ(committedText(path, "level4"), "0,0,0,0");
  EXPECT_EQ(committedText(path, "thophy19"), "1");
  EXPECT_EQ(committedText(path, "onleaf"), "2");
  EXPECT_EQ(committedText(path, "sun"), "2");
  EXPECT_EQ(committedText(path, "score3"), "4200");
  ASSERT_EQ(savedCopies_.size(), 1u);
  EXPECT_NE(savedCopies_[0].find(";4200,0,1,2,1;"), std::string::npos) << savedCopies_[0];
}

// Another process holds the store through the whole win: none of it lands, the game goes on
// with it, and the next save once the lock is gone writes all of it.
TEST_F(RecordReliability, AWonLevelDuringALockLandsWholeLater) {
  record();
  const std::string path = store().getPath();
  sqlite3* other = nullptr;
  sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('x', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    UserOptions::SaveTransaction save;
    UserOptions::saveLevel(7, 3, true, 4);
    UserOptions::addVC(4);
  }
  EXPECT_EQ(levelText(8), "0,0,0,0");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
  EXPECT_EQ(committedText(path, "level7"), "1,0,0,0");
  EXPECT_EQ(committedText(path, "vc"), "<absent>");
  UserOptions::setGameCoins(12);
  EXPECT_EQ(committedText(path, "level7"), "0,1,3,4");
  EXPECT_EQ(committedText(path, "level8"), "0,0,0,0");
  EXPECT_EQ(committedText(path, "vc"), "4");
  EXPECT_EQ(committedText(path, "coins"), "12");
}

// A game killed between a save's commit and its copy reaching the host leaves the host one save
// behind; that copy must not roll the wallet and levels back under newer statistics.
TEST_F(RecordReliability, AHostCopyOneSaveBehindIsSentAgainNotApplied) {
  giveHostRecordMethods();
  record();
  UserOptions::setGameCoins(7);
  const std::string behind = hostCopy_;
  {
    UserOptions::SaveTransaction save;
    UserOptions::saveLevel(2, 3, true, 2);
    UserOptions::addVC(2);
  }
  hostCopy_ = behind;  // the newest copy never arrived
  restart();
  tUserLevel level;
  UserOptions::getLevel(2, level);
  EXPECT_EQ(level.suns, 3);
  EXPECT_EQ(UserOptions::getVC(), 2);
  EXPECT_NE(hostCopy_, behind) << "the host is brought up to date";
  EXPECT_NE(hostCopy_.find(";0,0,1,3,2;"), std::string::npos) << hostCopy_;

  // Any other copy still overrules the store, as at every start.
  hostCopy_ = "9;9;0,0,0,0,0,0,;";
  restart();
  EXPECT_EQ(UserOptions::getGameCoins(), 9);
}

// Stored values and copies may hold any int; adding to them stays defined and lands at the
// limit instead of wrapping to the other sign.
TEST_F(RecordReliability, ValuesNearTheIntegerLimitsAddWithoutOverflow) {
  struct Case {
    const char* name;
    void (*prepare)(engine::KeyValueStore&);
    void (*act)();
    int (*read)();
    int expected;
  };
  const Case cases[] = {
      {"hearts at the top plus one",
       [](engine::KeyValueStore& s) { s.setIntegerForKey("coins", INT_MAX); },
       [] { UserOptions::addGameCoin(1); }, [] { return UserOptions::getGameCoins(); }, INT_MAX},
      {"hearts at the bottom refilled",
       [](engine::KeyValueStore& s) {
         s.setIntegerForKey("coins", INT_MIN);
         s.setStringForKey("countdown", ParseUtils::dateText(gNow - 3000));
       },
       [] { UserOptions::getCountDownCoins(); }, [] { return UserOptions::getGameCoins(); },
       INT_MIN + 6},
      {"gold at the top plus gold",
       [](engine::KeyValueStore& s) { s.setIntegerForKey("golds", INT_MAX); },
       [] { UserOptions::updateGolds(500); }, [] { return UserOptions::getGolds(); }, INT_MAX},
      {"gold at the bottom spent",
       [](engine::KeyValueStore& s) { s.setIntegerForKey("golds", INT_MIN); },
       [] { UserOptions::updateGolds(-100); }, [] { return UserOptions::getGolds(); }, INT_MIN},
      {"an item at the top plus one",
       [](engine::KeyValueStore& s) { s.setStringForKey("items", "0,2147483647,0,0,0,0,"); },
       [] { UserOptions::setItemCount(1, 1); }, [] { return UserOptions::getItemCount(1); },
       INT_MAX},
      {"a statistic at the top plus more",
       [](engine::KeyValueStore& s) { s.setIntegerForKey("vc", INT_MAX); },
       [] { UserOptions::addVC(5); }, [] { return UserOptions::getVC(); }, INT_MAX},
      {"a statistic far below plus more",
       [](engine::KeyValueStore& s) { s.setIntegerForKey("die", INT_MIN); },
       [] { UserOptions::addDie(-1); }, [] { return UserOptions::getDie(); }, INT_MIN},
      {"stage hearts summed past the limit",
       [](engine::KeyValueStore& s) {
         for (int n = 0; n < 8; ++n)
           s.setStringForKey("level" + std::to_string(n), "0,0,0,2147483647");
       },
       [] {}, [] { return int(UserOptions::getThopy(1)); }, 1},
      {"a text integer past 64 bits",
       [](engine::KeyValueStore& s) { s.setStringForKey("vc", "99999999999999999999999"); }, [] {},
       [] { return UserOptions::getVC(); }, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserOptions::resetForTests(&store());
    store().setBoolForKey("created", true);
    c.prepare(store());
    c.act();
    EXPECT_EQ(c.read(), c.expected);
  }
}

// A first run whose host copy does not read: each piece that does not read keeps its first-run
// value, and the log quotes only a short prefix of it.
TEST_F(RecordReliability, AFirstRunWithAnUnreadableHostCopyKeepsTheFirstRunWallet) {
  giveHostRecordMethods();
  hostCopy_ = std::string(5000, '\x01') + ";" + std::string(3000, 'g') + ";x,y;";
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  record();
  engine::setLogSink(nullptr);
  EXPECT_EQ(UserOptions::getGameCoins(), 30);
  EXPECT_EQ(UserOptions::getGolds(), 1000);
  EXPECT_EQ(store().getStringForKey("items"), "0,0,0,0,0,0,");
  EXPECT_EQ(levelText(1), "1,0,0,0");
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_LT(line.size(), 200u) << line.substr(0, 80);
}

}  // namespace
}  // namespace record_test
