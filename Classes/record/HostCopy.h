// The host copy: the one-line text of the wallet and the progress that the host keeps beside
// the store, written after every save and read back when the record is made.
//
// Both directions walk the record's table (RecordSchema.h): each row whose inHostCopy is not
// None is a piece (or, numbered, a piece per number), every piece followed by ";":
//   hearts; gold; items; 32 × "score,level text"; the pass
// so the writer and the reader cannot drift apart.
#pragma once

#include <string>
#include <string_view>

#include "record/RecordSchema.h"

namespace engine {
class KeyValueStore;
}

namespace host_copy {

// The copy of what `store` holds. The level texts are written as UserOptions::getLevel reads
// them, so their first number is always 0; an absent pass is "-1".
std::string encodeHostCopy(engine::KeyValueStore& store,
                           record_schema::RecordTable table = record_schema::kRecordFields);

// Reads `copy` into `store` (not flushed). The copy is split at ";" and empty pieces skipped.
// The single pieces go by position; every later piece with a "," after its first character is
// the next level's "score,level text"; a piece without one is the pass, which only a first run
// restores; on a later start it is skipped but still takes a level's number. A piece that does
// not read as what its place holds is logged and skipped, so a damaged copy never overwrites a
// good key, and the other pieces still apply.
void decodeHostCopy(std::string_view copy, bool firstRun, engine::KeyValueStore& store,
                    record_schema::RecordTable table = record_schema::kRecordFields);

}  // namespace host_copy
