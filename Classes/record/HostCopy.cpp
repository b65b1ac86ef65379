/*
 * Turns the stored wallet and progress into one line of text and back, both ways driven by the
 * record's table. Writing walks the rows in order and ends each piece with ";", joining a level's
 * score and text into one piece. Reading first takes the single pieces by position, then sorts the
 * rest into levels and the pass by whether they contain a comma. Pieces are checked before they
 * are stored, and an unreadable one leaves its key as it was.
 */
#include "record/HostCopy.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "record/RecordTexts.h"
#include "shell/ParseUtils.h"

namespace host_copy {

using record_schema::CopyPiece;
using record_schema::RecordField;
using record_schema::RecordTable;

namespace {

// The row with a numbered level's text, which shares its piece with the level's score.
const RecordField* levelTextRow(RecordTable table) {
  // Null when the table has no such row; both directions then handle scores without texts.
  for (const RecordField& field : table) {
    if (field.inHostCopy == CopyPiece::LevelText) return &field;
  }
  return nullptr;
}

void skip(const char* what, std::string_view piece) {
  engine::logWarning("UserOptions", "%s piece \"%s\" is unreadable; skipped", what,
                     record_texts::quotedPrefix(piece).c_str());
}

// Stores a single piece when it reads as what its row holds.
void decodeSingle(const RecordField& field, std::string_view piece, engine::KeyValueStore& store) {
  const std::string key(field.key);
  if (field.inHostCopy == CopyPiece::ItemsText) {
    if (record_texts::isItemsText(piece))
      store.setStringForKey(key, std::string(piece));
    else
      skip(field.name, piece);
    return;
  }
  int value = 0;
  if (ParseUtils::parseInteger(piece, value))
    store.setIntegerForKey(key, value);
  else
    skip(field.name, piece);
}

}  // namespace

std::string encodeHostCopy(engine::KeyValueStore& store, RecordTable table) {
  std::string copy;
  copy.reserve(640);
  for (const RecordField& field : table) {
    switch (field.inHostCopy) {
      case CopyPiece::None:
      case CopyPiece::LevelText:  // written with its level's score
        continue;
      case CopyPiece::Integer:
        copy += ParseUtils::parseStringString(store.getIntegerForKey(std::string(field.key)));
        break;
      case CopyPiece::ItemsText:
        copy += store.getStringForKey(std::string(field.key));
        break;
      case CopyPiece::LevelScore: {
        const RecordField* texts = levelTextRow(table);
        for (int n = 0; n < field.count; ++n) {
          copy +=
              ParseUtils::parseStringString(store.getIntegerForKey(record_schema::keyOf(field, n)));
          if (!texts) {
            copy += ';';
            continue;
          }
          // As getLevel hands it out: every level open, perfect as 0 or 1.
          const record_texts::LevelNumbers level =
              record_texts::parseLevelText(store.getStringForKey(record_schema::keyOf(*texts, n)));
          copy += ",0,";
          copy += level.perfect != 0 ? '1' : '0';
          copy += ',';
          copy += ParseUtils::parseStringString(level.suns);
          copy += ',';
          copy += ParseUtils::parseStringString(level.hearts);
          copy += ';';
        }
        // Each level has already written its own ";", so this skips the shared one below, which
        // would add an empty piece.
        continue;
      }
      case CopyPiece::Pass: {
        const std::string pass = store.getStringForKey(std::string(field.key));
        copy += pass.empty() ? "-1" : pass;
        break;
      }
    }
    copy += ';';
  }
  return copy;
}

void decodeHostCopy(std::string_view copy, bool firstRun, engine::KeyValueStore& store,
                    RecordTable table) {
  std::vector<std::string> split;
  ParseUtils::split(std::string(copy), ";", split);
  std::vector<std::string_view> pieces;
  pieces.reserve(split.size());
  // The views point into the strings of `split`, so the loop must take each by reference and
  // `split` must stay unchanged while `pieces` is in use.
  for (const std::string& piece : split) {
    if (!piece.empty()) pieces.emplace_back(piece);
  }

  // The single pieces, by position.
  size_t next = 0;
  const RecordField* scores = nullptr;
  const RecordField* pass = nullptr;
  for (const RecordField& field : table) {
    if (field.inHostCopy == CopyPiece::Integer || field.inHostCopy == CopyPiece::ItemsText) {
      if (next < pieces.size()) decodeSingle(field, pieces[next], store);
      // Advances even when the piece was unreadable or absent, so a bad piece does not shift the
      // ones after it. With two pieces and three single rows, next ends at 3 and the loop over
      // levels does not run.
      ++next;
    } else if (field.inHostCopy == CopyPiece::LevelScore) {
      scores = &field;
    } else if (field.inHostCopy == CopyPiece::Pass) {
      pass = &field;
    }
  }
  const RecordField* texts = levelTextRow(table);
  // Without a score row the count is 0, so every level piece is skipped as extra and `scores` is
  // not dereferenced.
  const int levelCount = scores ? scores->count : 0;

  // The levels and the pass, told apart by their shape.
  int level = 0;
  for (size_t i = next; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    // In "1200,0,1,50,3" the comma is found at index 4, giving the score "1200" and the level text
    // "0,1,50,3".
    const size_t comma = piece.find(',', 1);
    if (comma == std::string_view::npos) {
      // The pass. Only a first run restores it; later starts keep the stored pass, but the
      // piece still takes its place in the numbering.
      if (!firstRun) {
        ++level;
        continue;
      }
      // Only receives the result of the check; the pass is stored as the text it came in.
      std::time_t time = -1;
      if (pass && (piece == "-1" || ParseUtils::parseDateText(piece, time))) {
        store.setStringForKey(std::string(pass->key), std::string(piece));
      } else {
        skip(pass ? pass->name : "pass", piece);
      }
      continue;
    }
    // The number is used up before the checks, so a damaged level keeps its place and the next
    // piece still goes to the next level.
    const int n = level++;
    if (n >= levelCount) {
      skip("extra level", piece);
      continue;
    }
    const std::string_view levelText = piece.substr(comma + 1);
    int score = 0;
    // Both halves must read well before either is stored, so a new score is not paired with an old
    // text.
    if (!ParseUtils::parseInteger(piece.substr(0, comma), score) ||
        !record_texts::isLevelText(levelText)) {
      skip("level", piece);
      continue;
    }
    store.setIntegerForKey(record_schema::keyOf(*scores, n), score);
    if (texts) store.setStringForKey(record_schema::keyOf(*texts, n), std::string(levelText));
  }
}

}  // namespace host_copy
