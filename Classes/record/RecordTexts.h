// The texts the record stores and copies: a level text "locked,perfect,suns,hearts", an items
// text (integers, each followed by ","), and how a log line quotes a damaged one.
#pragma once

#include <string>
#include <string_view>

namespace record_texts {

// The numbers of a level text. Missing or unreadable numbers read as 0; hearts only count when
// the text has all four.
struct LevelNumbers {
  int locked = 0;
  int perfect = 0;
  int suns = 0;
  int hearts = 0;
};
LevelNumbers parseLevelText(std::string_view text);
// "locked,perfect,suns,hearts" in plain decimal.
std::string levelText(int locked, int perfect, int suns, int hearts);

// Integers each followed by ",", at least one: what the record writes under "items".
bool isItemsText(std::string_view text);
// Three or four integers separated by ",": a level text (hearts may be missing).
bool isLevelText(std::string_view text);

// The first bytes of a text for a log line, control bytes shown as '?'.
std::string quotedPrefix(std::string_view text);

}  // namespace record_texts
