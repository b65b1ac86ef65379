// The record's one table: the host copy's writer and reader walk it, so every row that travels
// in the copy comes back, nothing else is written, and a new row travels without other code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"
#include "record/HostCopy.h"
#include "record/RecordSchema.h"

namespace {

using record_schema::CopyPiece;
using record_schema::RecordField;
using record_schema::RecordTable;
using record_schema::ValueType;

int numbersOf(const RecordField& field) { return field.count > 0 ? field.count : 1; }

// A value of each row's shape, different for every row and number, as the record writes it.
void storeDistinctValue(engine::KeyValueStore& store, const RecordField& field, int row, int n) {
  const std::string key = record_schema::keyOf(field, n);
  switch (field.inHostCopy) {
    case CopyPiece::None:
      break;
    case CopyPiece::Integer:
    case CopyPiece::LevelScore:
      store.setIntegerForKey(key, 1000 * (row + 1) + n * 7 - 3);
      break;
    case CopyPiece::ItemsText:
      store.setStringForKey(key, std::to_string(row) + ",0,2," + std::to_string(n + 5) + ",1,9,");
      break;
    case CopyPiece::LevelText:
      store.setStringForKey(key, "0," + std::to_string(n % 2) + "," + std::to_string(n % 4) + "," +
                                     std::to_string(n + row));
      break;
    case CopyPiece::Pass:
      store.setStringForKey(key, "2024/2/" + std::to_string(5 + row) + " 10:7:9");
      break;
  }
}

class RecordSchema : public ::testing::Test {
 protected:
  std::unique_ptr<engine::KeyValueStore> newStore(const char* name) {
    return std::make_unique<engine::KeyValueStore>(dir_.file(name));
  }

  // Fills every travelling row of `table` in one store, copies it into another through the
  // host copy, and checks each key and the copy of the copy.
  void expectEveryRowComesBack(RecordTable table, bool firstRun) {
    auto from = newStore(firstRun ? "from-first.db" : "from-later.db");
    auto to = newStore(firstRun ? "to-first.db" : "to-later.db");
    for (size_t row = 0; row < table.size(); ++row) {
      for (int n = 0; n < numbersOf(table[row]); ++n) {
        storeDistinctValue(*from, table[row], int(row), n);
      }
    }
    const std::string copy = host_copy::encodeHostCopy(*from, table);
    host_copy::decodeHostCopy(copy, firstRun, *to, table);
    for (const RecordField& field : table) {
      // A later start keeps its own pass.
      const bool travels =
          field.inHostCopy != CopyPiece::None && (firstRun || field.inHostCopy != CopyPiece::Pass);
      for (int n = 0; n < numbersOf(field); ++n) {
        const std::string key = record_schema::keyOf(field, n);
        if (travels) {
          EXPECT_EQ(to->getStringForKey(key), from->getStringForKey(key)) << key;
        } else {
          EXPECT_FALSE(to->hasKey(key)) << key << " does not travel";
        }
      }
    }
    if (firstRun) {
      EXPECT_EQ(host_copy::encodeHostCopy(*to, table), copy);
    }
  }

  engine::TempDirectory dir_{"zunbaro-record-schema"};
};

TEST_F(RecordSchema, EveryRowInTheHostCopyComesBackAtAFirstRunAndALaterStart) {
  expectEveryRowComesBack(record_schema::kRecordFields, true);
  expectEveryRowComesBack(record_schema::kRecordFields, false);
}

// The reader tells the pieces apart by place and shape: single pieces first, then the levels,
// then the pass. A row put anywhere else would be read as a level or as the pass.
TEST_F(RecordSchema, TravellingRowsAreSinglePiecesThenTheLevelsThenThePass) {
  std::string order;
  for (const RecordField& field : record_schema::kRecordFields) {
    switch (field.inHostCopy) {
      case CopyPiece::None:
        break;
      case CopyPiece::Integer:
      case CopyPiece::ItemsText:
        EXPECT_EQ(field.count, 0) << field.key;
        order += 's';
        break;
      case CopyPiece::LevelScore:
      case CopyPiece::LevelText:
        EXPECT_EQ(field.count, record_schema::kLevelCount) << field.key;
        order += 'l';
        break;
      case CopyPiece::Pass:
        order += 'p';
        break;
    }
  }
  EXPECT_EQ(order, "sssllp");
}

// Stored copies rely on how the reader numbers the levels: a piece without a "," after its first
// character is the pass wherever it stands (",7" too, which does not read as one). A first run
// restores a pass that reads and does not number it; a later start skips it, but it still takes
// a level's number.
TEST_F(RecordSchema, APassAmongTheLevelsTakesALevelsNumberOnlyOnALaterStart) {
  const std::string copy = "4;5;0,0,0,0,0,0,;-1;,7;200,0,0,2,1;";
  const struct {
    bool firstRun;
    const char* scoreKey;
    const char* levelKey;
    const char* pass;
  } cases[] = {{true, "score0", "level0", "-1"}, {false, "score2", "level2", ""}};
  for (const auto& c : cases) {
    auto store = newStore(c.firstRun ? "quirk-first.db" : "quirk-later.db");
    host_copy::decodeHostCopy(copy, c.firstRun, *store);
    EXPECT_EQ(store->getIntegerForKey(c.scoreKey), 200) << c.firstRun;
    EXPECT_EQ(store->getStringForKey(c.levelKey), "0,0,2,1") << c.firstRun;
    EXPECT_EQ(store->getStringForKey("bypass_expired"), c.pass) << c.firstRun;
  }
}

// Every row with a first-run value writes it, under the row's type; rows without one write
// nothing.
TEST_F(RecordSchema, AFirstRunWritesEachRowsValue) {
  auto store = newStore("first.db");
  record_schema::writeFirstRunValues(*store);
  for (const RecordField& field : record_schema::kRecordFields) {
    for (int n = 0; n < numbersOf(field); ++n) {
      const std::string key = record_schema::keyOf(field, n);
      const char* value = record_schema::firstRunOf(field, n);
      if (!value) {
        EXPECT_FALSE(store->hasKey(key)) << key;
      } else if (field.type == ValueType::Boolean) {
        EXPECT_EQ(store->getBoolForKey(key), std::string(value) == "true") << key;
      } else {
        EXPECT_EQ(store->getStringForKey(key), value) << key;
      }
    }
  }
  EXPECT_EQ(store->getStringForKey("level0"), "0,0,0,0");
  EXPECT_EQ(store->getStringForKey("level31"), "1,0,0,0");
}

// A new saved key that travels in the copy: one row among the single pieces, and the first run,
// the writer and the reader all take it. (Old copies then read their level pieces one place
// later; a row that travels is a change of the copy's format.)
TEST_F(RecordSchema, ANewRowIsAllANewSavedKeyTakes) {
  std::vector<RecordField> table(std::begin(record_schema::kRecordFields),
                                 std::end(record_schema::kRecordFields));
  const auto items = std::find_if(table.begin(), table.end(), [](const RecordField& field) {
    return field.inHostCopy == CopyPiece::ItemsText;
  });
  table.insert(items + 1,
               {"gems", ValueType::Integer, 0, "5", nullptr, CopyPiece::Integer, "gems"});

  auto first = newStore("first.db");
  record_schema::writeFirstRunValues(*first, table);
  EXPECT_EQ(first->getIntegerForKey("gems"), 5);
  EXPECT_EQ(host_copy::encodeHostCopy(*first, table).rfind("30;1000;0,0,0,0,0,0,;5;0,0,0,0,0;", 0),
            0u);
  expectEveryRowComesBack(table, true);
  expectEveryRowComesBack(table, false);
}

}  // namespace
