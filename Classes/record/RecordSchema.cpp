/*
 * Derives store keys from the record's table and writes the first-run values under them, replacing
 * whatever those keys held.
 */
#include "record/RecordSchema.h"

#include "engine/storage/KeyValueStore.h"

namespace record_schema {

std::string keyOf(const RecordField& field, int n) {
  std::string key(field.key);
  // A row with count 0 uses its bare key and ignores n.
  if (field.count > 0) key += std::to_string(n);
  return key;
}

const char* firstRunOf(const RecordField& field, int n) {
  if (n == 0 && field.firstRunOfNumberZero) return field.firstRunOfNumberZero;
  return field.firstRun;
}

void writeFirstRunValues(engine::KeyValueStore& store, RecordTable table) {
  for (const RecordField& field : table) {
    for (int n = 0; n < (field.count > 0 ? field.count : 1); ++n) {
      const char* value = firstRunOf(field, n);
      // A null first-run value leaves its key unwritten.
      if (!value) continue;
      const std::string key = keyOf(field, n);
      switch (field.type) {
        case ValueType::Boolean:
          store.setBoolForKey(key, std::string_view(value) == "true");
          break;
        case ValueType::Integer:
          // std::stoi throws on text that is no number, so integer rows need decimal text within
          // int range.
          store.setIntegerForKey(key, std::stoi(value));
          break;
        case ValueType::Text:
          store.setStringForKey(key, value);
          break;
      }
    }
  }
}

}  // namespace record_schema
