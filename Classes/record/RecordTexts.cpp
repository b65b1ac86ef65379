/*
 * Splits and joins the comma texts of the record. parseLevelText accepts whatever it is given and
 * fills gaps with 0, while the two is... checks are strict and refuse a text as soon as one piece
 * is not an integer. Nothing here touches the store.
 */
#include "record/RecordTexts.h"

#include "shell/ParseUtils.h"

namespace record_texts {

namespace {

// A log line quotes no more of a damaged text than this.
constexpr size_t kQuotedPrefix = 24;

}  // namespace

LevelNumbers parseLevelText(std::string_view text) {
  int numbers[4] = {};
  int count = 0;
  for (;;) {
    const size_t comma = text.find(',');
    // Numbers past the fourth are counted but dropped: "0,1,3,12,9" gives 0, 1, 3 and 12.
    if (count < 4) numbers[count] = ParseUtils::parseIntegerOr(text.substr(0, comma), 0);
    ++count;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return {numbers[0], numbers[1], numbers[2], count >= 4 ? numbers[3] : 0};
}

std::string levelText(int locked, int perfect, int suns, int hearts) {
  return ParseUtils::parseStringString(locked) + "," + ParseUtils::parseStringString(perfect) +
         "," + ParseUtils::parseStringString(suns) + "," + ParseUtils::parseStringString(hearts);
}

bool isItemsText(std::string_view text) {
  // The closing "," guarantees that each search below finds a comma, so comma + 1 cannot wrap
  // round. "5,3," passes as 5 and 3; "5,3" is refused here.
  if (text.empty() || text.back() != ',') return false;
  size_t from = 0;
  while (from < text.size()) {
    const size_t comma = text.find(',', from);
    int value = 0;
    if (!ParseUtils::parseInteger(text.substr(from, comma - from), value)) return false;
    from = comma + 1;
  }
  return true;
}

bool isLevelText(std::string_view text) {
  int count = 0;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    int value = 0;
    if (!ParseUtils::parseInteger(
            text.substr(from,
                        comma == std::string_view::npos ? std::string_view::npos : comma - from),
            value)) {
      return false;
    }
    ++count;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return count == 3 || count == 4;
}

std::string quotedPrefix(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, kQuotedPrefix)) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would show as '?'.
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  }
  if (text.size() > kQuotedPrefix) out += "...";
  return out;
}

}  // namespace record_texts
