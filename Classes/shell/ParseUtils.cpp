/*
 * Converts between numbers, dates and text, and steps a random sequence. The random state and the
 * replaceable clock live in the game state, so callers share them; the text helpers keep no state.
 * An unseeded sequence takes its first value from now(), so an installed clock fixes the draws
 * too. The public parsers write their result only after the whole text has passed, which lets
 * callers keep a default in it.
 */
#include "shell/ParseUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "shell/GameState.h"

namespace {

uint32_t& seed() { return GameState::current().randomState; }
ParseUtils::ClockFunction& clockFunction() { return GameState::current().clock; }

std::time_t wallClock() { return std::time(nullptr); }

long long unitSeconds(TagDateType unit) {
  switch (unit) {
    case DATE_YEAR: return 31536000;
    case DATE_MONTH: return 2592000;
    case DATE_DAY: return 86400;
    case DATE_HOUR: return 3600;
    case DATE_MINUTE: return 60;
    case DATE_SECOND: return 1;
  }
  // An unlisted unit gives 0, which getDateDiffFromDate must catch before it divides.
  return 0;
}

// Reads one decimal int at `pos` and moves past it.
bool readNumber(std::string_view text, size_t& pos, int& out) {
  const char* begin = text.data() + pos;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(begin, end, out);
  // from_chars takes a leading '-' but no '+' or space, and a number beyond int fails; pos then
  // stays where it was.
  if (ec != std::errc() || stop == begin) return false;
  pos += static_cast<size_t>(stop - begin);
  return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string ParseUtils::parseStringString(int value) { return std::to_string(value); }

std::string ParseUtils::parseString(int value) { return std::to_string(value); }

int ParseUtils::getDateDiffFromDate(std::time_t start, std::time_t end, TagDateType unit) {
  const long long seconds = unitSeconds(unit);
  if (seconds == 0) return 0;
  const double difference = std::trunc(std::difftime(end, start));
  // Clock times are far inside this range; the clamp only keeps a wild value defined.
  const double bounded = std::clamp(difference, static_cast<double>(LLONG_MIN / 2),
                                    static_cast<double>(LLONG_MAX / 2));
  // Integer division drops the remainder toward zero: 90000 seconds in DATE_DAY is 1, and -90000
  // is -1.
  const long long units = static_cast<long long>(bounded) / seconds;
  return static_cast<int>(std::clamp<long long>(units, INT_MIN, INT_MAX));
}

namespace {

constexpr uint32_t kRandomMultiplier = 1103515245u;
constexpr uint32_t kRandomIncrement = 12345u;
// The multiplier's inverse modulo 2^32: steps the sequence one value back.
constexpr uint32_t kRandomMultiplierInverse = 0xeeb9eb65u;
static_assert(kRandomMultiplier * kRandomMultiplierInverse == 1u);

// The first value of a sequence seeded from the clock: what srand48(now) then lrand48() give,
// computed here so nothing else shares the generator.
uint32_t firstRandomFromClock() {
  const auto seed = static_cast<uint32_t>(static_cast<long>(ParseUtils::now()));
  // The state goes in low word first, with the 32 seed bits in the upper two words. nrand48 works
  // on this local array and gives a value from 0 to 2^31 - 1.
  unsigned short state[3] = {0x330E, static_cast<unsigned short>(seed & 0xFFFF),
                             static_cast<unsigned short>(seed >> 16)};
  return static_cast<uint32_t>(nrand48(state));
}

}  // namespace

uint32_t ParseUtils::getRandom() {
  // Zero marks a sequence without a seed; its first value is then the clock's own, not a linear
  // step.
  if (seed() == 0) {
    seed() = firstRandomFromClock();
  } else {
    seed() = seed() * kRandomMultiplier + kRandomIncrement;  // wraps modulo 2^32
  }
  return seed();
}

uint32_t ParseUtils::randomState() {
  // A sequence not seeded yet is seeded now, as the value before its first one, so the values
  // that follow are the ones it would have given anyway.
  if (seed() == 0) {
    // Undoes one step of getRandom: a first value of 12346 gives 1 * 0xeeb9eb65, and the next draw
    // multiplies that back to 1 and adds 12345, giving 12346.
    seed() = (firstRandomFromClock() - kRandomIncrement) * kRandomMultiplierInverse;
  }
  return seed();
}

void ParseUtils::setRandomState(uint32_t state) { seed() = state; }

void ParseUtils::split(const std::string& text, const std::string& separator,
                       std::vector<std::string>& out) {
  // An empty separator would be found at `from` each time without moving it on, so the loop below
  // would not end.
  if (separator.empty()) {
    out.push_back(text);
    return;
  }
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    if (at == std::string::npos) {
      // The rest after the last separator is a piece even when empty: "a,,b," gives "a", "", "b"
      // and "".
      out.emplace_back(text, from);
      return;
    }
    out.emplace_back(text, from, at - from);
    from = at + separator.size();
  }
}

bool ParseUtils::parseInteger(std::string_view text, int& out) {
  if (text.empty() || text.front() == '+') return false;
  int value = 0;
  auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping short of the end refuses a text such as "12a"; "2147483648" is refused as out of
  // range.
  if (ec != std::errc() || stop != text.data() + text.size()) return false;
  out = value;
  return true;
}

int ParseUtils::parseIntegerOr(std::string_view text, int fallback) {
  int value = fallback;
  return parseInteger(text, value) ? value : fallback;
}

std::string ParseUtils::dateText(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) {
    engine::logWarning("ParseUtils", "%lld is not a representable local time",
                       static_cast<long long>(time));
    return "-1";
  }
  // Six ints of at most 11 characters, five separators and the ending null need 72 bytes.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%d:%d", local.tm_year + 1900, local.tm_mon,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

bool ParseUtils::parseDateText(std::string_view text, std::time_t& out) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  size_t pos = 0;
  // The reads share pos and && stops at the first failure, so each part is tried only where the
  // one before it ended. Leading zeros are accepted, trailing text is not.
  const bool shaped = readNumber(text, pos, year) && expect(text, pos, '/') &&
                      readNumber(text, pos, month) && expect(text, pos, '/') &&
                      readNumber(text, pos, day) && expect(text, pos, ' ') &&
                      readNumber(text, pos, hour) && expect(text, pos, ':') &&
                      readNumber(text, pos, minute) && expect(text, pos, ':') &&
                      readNumber(text, pos, second) && pos == text.size();
  // readNumber lets negative numbers through, so the lower bounds are needed as well; second 60
  // leaves room for a leap second.
  if (!shaped || month < 0 || month > 11 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60 || year < 1900) {
    return false;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month;  // stored counted from 0, as std::tm counts it
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the system clock decides daylight saving
  const std::time_t time = std::mktime(&local);
  // mktime reports failure as -1; `out` is still untouched at this point.
  if (time == static_cast<std::time_t>(-1)) return false;
  out = time;
  return true;
}

// Copies the format piece by piece and formats the first placeholder by hand: "%05d" with -42 has
// the sign "-", the digits "42" and two zeros of padding, giving "-0042". A '-' flag overrides
// '0', and '+' overrides a space.
std::string ParseUtils::fillNumber(std::string_view format, int value) {
  std::string result;
  result.reserve(format.size() + 12);
  bool filled = false;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      result += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {  // an escaped percent sign
      result += '%';
      i += 2;
      continue;
    }
    // A placeholder: flags, width, then d/i/u. Anything else is kept as plain text.
    size_t j = i + 1;
    bool left = false, zero = false, plus = false, space = false;
    for (; j < format.size(); ++j) {
      const char f = format[j];
      if (f == '-') left = true;
      else if (f == '0') zero = true;
      else if (f == '+') plus = true;
      else if (f == ' ') space = true;
      else break;
    }
    int width = 0;
    for (; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j) {
      // Capping at each digit also keeps the product from overflowing: 999 goes 9, 99, 64.
      width = std::min(width * 10 + (format[j] - '0'), 64);  // a wild width pads at most 64
    }
    const bool conversion =
        j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u');
    // Just the '%' is copied here and the loop goes on with the next character, so a second "%d"
    // comes out as written.
    if (filled || !conversion) {
      result += c;
      ++i;
      continue;
    }
    std::string sign;
    if (value < 0) sign = "-";
    else if (plus) sign = "+";
    else if (space) sign = " ";
    // Widened before the sign is turned, because the negated INT_MIN does not fit in an int.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    const size_t length = sign.size() + digits.size();
    const size_t pad = static_cast<size_t>(width) > length ? width - length : 0;
    if (left) {
      result += sign + digits + std::string(pad, ' ');
    } else if (zero) {
      result += sign + std::string(pad, '0') + digits;
    } else {
      result += std::string(pad, ' ') + sign + digits;
    }
    filled = true;
    i = j + 1;
  }
  return result;
}

std::time_t ParseUtils::now() { return clockFunction() ? clockFunction()() : wallClock(); }

void ParseUtils::setClock(ClockFunction clock) { clockFunction() = clock; }

void ParseUtils::resetRandomForTests() { seed() = 0; }
