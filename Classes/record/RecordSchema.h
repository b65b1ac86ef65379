// RecordSchema: every key the player record keeps, as one table.
//
// A row gives the key, the kind of value the store holds, the value a first run writes and how
// the key travels in the host copy. The first-run initialisation, the host copy's writer and its
// reader all walk this table, so a new saved key is one row here (plus the operations that use
// it). Numbered keys ("score0".."score31") are one row with a count.
//
// The host copy's pieces follow the rows in table order, and its reader relies on that order:
// the single pieces (hearts, gold, items) first and by position, then one piece per level
// ("score,level text"), then the pass, the one piece without a ",". A row that travels in the
// copy goes among the single pieces; anywhere else the reader could not tell it from a level or
// from the pass.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "record/UserOptionsKeys.h"

namespace engine {
class KeyValueStore;
}

namespace record_schema {

// What the store holds under the key (booleans are stored as 0 and 1).
enum class ValueType { Boolean, Integer, Text };

// How a row travels in the host copy.
enum class CopyPiece {
  None,        // stays in the store only
  Integer,     // a piece of its own: the decimal
  ItemsText,   // a piece of its own: integers, each followed by ","
  LevelScore,  // numbered: the number before the "," of that level's piece
  LevelText,   // numbered: the rest of that level's piece, as getLevel reads it
  Pass,        // the one piece without ",": a date text or "-1"; only a first run restores it
};

struct RecordField {
  std::string_view key;  // numbered rows: the stem, the number appended in decimal
  ValueType type;
  int count;             // 0: one key; N: keys stem0..stem(N-1)
  const char* firstRun;  // what a first run writes (booleans "true"/"false"); null: nothing
  const char* firstRunOfNumberZero;  // numbered rows: key 0's own first-run value; null: same
  CopyPiece inHostCopy;
  const char* name;  // what the value is, for log lines
};

inline constexpr int kLevelCount = 32;
inline constexpr int kTrophyCount = 20;

inline constexpr RecordField kRecordFields[] = {
    {record_keys::kCreated, ValueType::Boolean, 0, "true", nullptr, CopyPiece::None, "created"},
    {record_keys::kHearts, ValueType::Integer, 0, "30", nullptr, CopyPiece::Integer, "hearts"},
    {record_keys::kGold, ValueType::Integer, 0, "1000", nullptr, CopyPiece::Integer, "gold"},
    {record_keys::kItems, ValueType::Text, 0, "0,0,0,0,0,0,", nullptr, CopyPiece::ItemsText,
     "items"},
    {record_keys::kScoreStem, ValueType::Integer, kLevelCount, "0", nullptr, CopyPiece::LevelScore,
     "score"},
    {record_keys::kLevelStem, ValueType::Text, kLevelCount, "1,0,0,0", "0,0,0,0",
     CopyPiece::LevelText, "level"},
    {record_keys::kBypassExpired, ValueType::Text, 0, "-1", nullptr, CopyPiece::Pass, "pass"},
    {record_keys::kCountdown, ValueType::Text, 0, "-1", nullptr, CopyPiece::None, "countdown"},
    {record_keys::kTrophyStem, ValueType::Boolean, kTrophyCount, "false", nullptr, CopyPiece::None,
     "trophy"},
    {record_keys::kMusic, ValueType::Boolean, 0, "true", nullptr, CopyPiece::None, "music"},
    {record_keys::kSe, ValueType::Boolean, 0, "true", nullptr, CopyPiece::None, "effects"},
    {record_keys::kLast, ValueType::Integer, 0, "0", nullptr, CopyPiece::None, "last level"},
    {record_keys::kPicQ, ValueType::Integer, 0, "1", nullptr, CopyPiece::None, "picture quality"},
    {record_keys::kBackground, ValueType::Integer, 0, "2", nullptr, CopyPiece::None,
     "background detail"},
    // Lifetime statistics: absent reads as 0, so a first run writes nothing.
    {record_keys::kSun, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None, "suns"},
    {record_keys::kVC, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None, "hearts taken"},
    {record_keys::kOnPlane, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None,
     "plane landings"},
    {record_keys::kOnLeaf, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None,
     "leaf landings"},
    {record_keys::kOnUFO, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None, "UFO landings"},
    {record_keys::kDie, ValueType::Integer, 0, nullptr, nullptr, CopyPiece::None, "deaths"},
    // The last two host copies (see UserOptions::loadFromSDCard); written by saves only.
    {record_keys::kLastCopy, ValueType::Text, 0, nullptr, nullptr, CopyPiece::None, "last copy"},
    {record_keys::kCopyBefore, ValueType::Text, 0, nullptr, nullptr, CopyPiece::None,
     "copy before"},
};

using RecordTable = std::span<const RecordField>;

// The first-run value of an integer row, read at compile time (0 for a row that has none).
constexpr int firstRunInteger(std::string_view key) {
  for (const RecordField& field : kRecordFields) {
    if (field.key != key || field.firstRun == nullptr) continue;
    int value = 0;
    for (const char* c = field.firstRun; *c; ++c) value = value * 10 + (*c - '0');
    return value;
  }
  return 0;
}

// Loading reads these for absent keys.
inline constexpr int kFirstRunHearts = firstRunInteger(record_keys::kHearts);
inline constexpr int kFirstRunGold = firstRunInteger(record_keys::kGold);
static_assert(kFirstRunHearts == 30 && kFirstRunGold == 1000);

// The store key of row `field`, number `n` (ignored for a row of one key).
std::string keyOf(const RecordField& field, int n);
// The first-run text of number `n`; null when a first run writes nothing.
const char* firstRunOf(const RecordField& field, int n);

// Writes every row's first-run value into `store` (not flushed).
void writeFirstRunValues(engine::KeyValueStore& store, RecordTable table = kRecordFields);

}  // namespace record_schema
