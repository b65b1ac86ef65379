// ParseUtils: the small number, text and time helpers the whole game repeats.
//
// Decimal texts for labels and saved records, the difference of two calendar times in a chosen
// unit, splitting the comma-separated saved records, the date text the record stores clock times
// in, and the game's one source of random numbers. Never instantiated; everything is static.
//
// The calendar clock is read only through ParseUtils::now(), so tests and tools can move time by
// installing their own clock with ParseUtils::setClock().
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "shell/TagDateType.h"

class ParseUtils {
 public:
  ParseUtils() = delete;

  // "%d": a leading '-' for negative values, no padding, no grouping.
  static std::string parseStringString(int value);
  // The same text; owned, so it stays valid for as long as the caller keeps it.
  static std::string parseString(int value);

  // Whole units from start to end, truncated toward zero; negative when end lies before start.
  // A unit the enumeration does not list gives 0.
  static int getDateDiffFromDate(std::time_t start, std::time_t end, TagDateType unit);

  // The next number of the game's random sequence (all 32 bits are significant). The first call
  // seeds the platform's 48-bit generator with the calendar time; later calls step the seed
  // linearly.
  static uint32_t getRandom();
  // The sequence's state: the values after it follow from it alone (a replay keeps it, so a run
  // whose draws came from the wall clock draws the same again). Reading it seeds a sequence not
  // seeded yet without changing the values it gives. A state of 0 means "seed from the clock".
  static uint32_t randomState();
  static void setRandomState(uint32_t state);

  // Appends the pieces of `text` between occurrences of `separator` to `out` (not cleared).
  // Empty pieces are kept; a text without the separator is appended whole. An empty separator
  // appends the whole text.
  static void split(const std::string& text, const std::string& separator,
                    std::vector<std::string>& out);

  // A whole text that is a decimal int (optional '-', digits, nothing else, within range).
  static bool parseInteger(std::string_view text, int& out);
  // The int a whole text spells, or `fallback` when it spells none.
  static int parseIntegerOr(std::string_view text, int fallback);

  // The date text "year/month/day hour:minute:second" in local time, the month counted from 0
  // (January is 0), no leading zeros: 5 March 2024 10:07:09 is "2024/2/5 10:7:9".
  static std::string dateText(std::time_t time);
  // Reads a date text back into a clock time; false (and `out` untouched) when the text is not
  // six numbers in that shape or names no representable time.
  static bool parseDateText(std::string_view text, std::time_t& out);

  // A localized format with one number placeholder ("%d", or with flags and width such as
  // "%02d") filled with `value`. The format never reaches printf: only the first placeholder is
  // replaced and every other character, "%" included, is kept as it stands.
  static std::string fillNumber(std::string_view format, int value);

  // The calendar clock in whole seconds since the epoch.
  using ClockFunction = std::time_t (*)();
  static std::time_t now();
  // Installs a clock (tests, tools); null puts the wall clock back.
  static void setClock(ClockFunction clock);

  // Test hook: forgets the random seed, so the next getRandom() seeds from the clock again.
  static void resetRandomForTests();
};
