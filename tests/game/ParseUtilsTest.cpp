// The number, text and time helpers: decimal texts, time differences, splitting, the date text,
// filling a localized format, and the random sequence.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "shell/ParseUtils.h"

namespace {

// Both functions must agree at the ends of the int range. INT_MIN is the hard case, since its
// magnitude does not fit in an int and it cannot simply be negated.
TEST(ParseUtilsDecimal, WritesPlainDecimal) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{-45, "-45"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseUtils::parseStringString(c.value), c.text);
    EXPECT_EQ(ParseUtils::parseString(c.value), c.text);
  }
}

// The difference is end minus start, divided by a fixed unit length with the fraction dropped.
// From 3700 to 101 is −3599 s, which gives 0 hours where rounding down would give −1. Months count
// as 30 days and years as 365: 5184000 s is 60 days, so 2 months.
TEST(ParseUtilsDateDiff, TruncatesTowardZeroInTheChosenUnit) {
  const struct {
    std::time_t start, end;
    int unit;
    int expected;
  } cases[] = {
      {100, 3699, DATE_HOUR, 0},
      {100, 3700, DATE_HOUR, 1},
      {3700, 100, DATE_SECOND, -3600},
      {3700, 101, DATE_HOUR, 0},  // −3599 s is no whole hour back
      {0, 86400 * 2 + 5, DATE_DAY, 2},
      {0, 31536000, DATE_YEAR, 1},
      {0, 119, DATE_MINUTE, 1},
      {0, 5184000, DATE_MONTH, 2},
      {0, 1000, 0, 0},  // units the enumeration does not list
      {0, 1000, 7, 0},
  };
  for (const auto& c : cases) {
    // The cast lets the table pass 0 and 7, which have no enumerator; such units give 0 instead of
    // failing.
    EXPECT_EQ(ParseUtils::getDateDiffFromDate(c.start, c.end, static_cast<TagDateType>(c.unit)),
              c.expected)
        << c.start << " → " << c.end << " unit " << c.unit;
  }
}

// A text with n separators yields n + 1 pieces, so "a,,b," gives four, the last one empty, and an
// empty text gives one empty piece. An empty separator never matches, and the text comes back
// whole.
TEST(ParseUtilsSplit, AppendsEveryPieceKeepingEmptyOnes) {
  const struct {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  } cases[] = {
      {"1,0,250,3", ",", {"1", "0", "250", "3"}},
      {"a,,b,", ",", {"a", "", "b", ""}},
      {"", ",", {""}},
      {"whole", ",", {"whole"}},
      {"x;;y;;", ";;", {"x", "y", ""}},
      {"no separator", "", {"no separator"}},
  };
  for (const auto& c : cases) {
    // The entry already present shows that split adds to the vector without clearing it; a caller
    // who reuses a vector must empty it first.
    std::vector<std::string> out = {"kept"};
    ParseUtils::split(c.text, c.separator, out);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected) << '"' << c.text << '"';
  }
}

// A leading minus is the only sign accepted. Spaces, a plus, trailing characters and values too
// large for an int make the whole text fail, and parseIntegerOr then returns its fallback, here
// 30.
TEST(ParseUtilsInteger, AcceptsOnlyAWholeDecimal) {
  int value = 0;
  EXPECT_TRUE(ParseUtils::parseInteger("-12", value));
  EXPECT_EQ(value, -12);
  for (const char* bad : {"", "+3", " 3", "3 ", "3x", "x", "99999999999", "1.5"}) {
    EXPECT_FALSE(ParseUtils::parseInteger(bad, value)) << '"' << bad << '"';
  }
  EXPECT_EQ(ParseUtils::parseIntegerOr("abc", 30), 30);
}

using record_test::localTime;

// Fields are written without leading zeros and the month starts at 0, so 5 March 10:07:09 becomes
// "2024/2/5 10:7:9". Writer and reader must keep the same convention, or stored dates would shift
// by a month.
TEST(ParseUtilsDateText, CountsTheMonthFromZeroBothWays) {
  const std::time_t march5 = localTime(2024, 2, 5, 10, 7, 9);
  EXPECT_EQ(ParseUtils::dateText(march5), "2024/2/5 10:7:9");
  std::time_t back = 0;
  ASSERT_TRUE(ParseUtils::parseDateText("2024/2/5 10:7:9", back));
  EXPECT_EQ(back, march5);

  const std::time_t newYear = localTime(2023, 0, 1, 0, 0, 0);
  EXPECT_EQ(ParseUtils::dateText(newYear), "2023/0/1 0:0:0");
  // 86399 s after midnight is 23:59:59, the highest value of each time field.
  ASSERT_TRUE(ParseUtils::parseDateText(ParseUtils::dateText(newYear + 86399), back));
  EXPECT_EQ(back, newYear + 86399);
}

// The whole text must match, and each field must be in range: month 12 is refused because months
// run from 0 to 11, while days start at 1.
TEST(ParseUtilsDateText, RejectsTextsThatAreNotDates) {
  for (const char* bad : {"", "-1", "garbage", "2024/2/5", "2024/2/5 10:7", "2024-2-5 10:7:9",
                          "2024/2/5 10:7:9 extra", "2024/12/5 10:7:9", "2024/2/0 10:7:9",
                          "2024/2/5 24:0:0", "2024/2/5 10:60:0", "2024/a/5 10:7:9"}) {
    // A value that no rejected text may overwrite: on failure the output keeps what the caller
    // had.
    std::time_t out = 42;
    EXPECT_FALSE(ParseUtils::parseDateText(bad, out)) << '"' << bad << '"';
    EXPECT_EQ(out, 42);
  }
}

// The first %d, with its optional flag and width, is replaced; a later one stays as text. Width 3
// turns −4 into " -4", and %% becomes a single percent sign.
TEST(ParseUtilsFillNumber, ReplacesOnlyTheOneNumberPlaceholder) {
  const struct {
    const char* format;
    int value;
    const char* expected;
  } cases[] = {
      {"itemdesc_%d_en.png", 3, "itemdesc_3_en.png"},
      {"c%02d.png", 5, "c05.png"},
      {"%3d|", -4, " -4|"},
      {"%-3d|", 7, "7  |"},
      {"100%% %d", 4, "100% 4"},
      {"%s%n%x %d", 7, "%s%n%x 7"},  // other conversions stay plain text, never reach printf
      {"%d and %d", 1, "1 and %d"},
      {"no number", 9, "no number"},
      {"trailing %", 2, "trailing %"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseUtils::fillNumber(c.format, c.value), c.expected) << c.format;
  }
  // A wild width from a damaged file pads to 64 at most.
  EXPECT_EQ(ParseUtils::fillNumber("%999999d", 1), std::string(63, ' ') + "1");
}

// Kept global because the clock is passed as a plain function pointer, which cannot carry captured
// state.
std::time_t gClockNow = 0;
std::time_t clockNow() { return gClockNow; }

class ParseUtilsRandom : public ::testing::Test {
 protected:
  // After the reset the generator is unseeded, so each test must set gClockNow before its first
  // draw, which takes the seed from it.
  void SetUp() override {
    ParseUtils::setClock(&clockNow);
    ParseUtils::resetRandomForTests();
  }
  void TearDown() override {
    ParseUtils::setClock(nullptr);
    ParseUtils::resetRandomForTests();
  }
};

// The expected value comes from the C library seeded with the same second. lrand48 stays below
// 2^31, so the cast to 32 bits loses nothing.
TEST_F(ParseUtilsRandom, FirstCallSeedsThe48BitGeneratorFromTheClock) {
  gClockNow = 1709629629;
  srand48(static_cast<long>(gClockNow));
  const auto expected = static_cast<uint32_t>(lrand48());
  EXPECT_EQ(ParseUtils::getRandom(), expected);
}

TEST_F(ParseUtilsRandom, LaterCallsStepTheSeedLinearly) {
  gClockNow = 1234567;
  uint32_t s = ParseUtils::getRandom();
  for (int i = 0; i < 100; ++i) {
    const uint32_t next = ParseUtils::getRandom();
    // Each returned value is also the full state for the next step: 1 would be followed by
    // 1103527590. The 64-bit product keeps the arithmetic exact before it is reduced to 32 bits.
    ASSERT_EQ(next, static_cast<uint32_t>((uint64_t{s} * 1103515245u + 12345u) % (1ull << 32)));
    s = next;
  }
}

TEST_F(ParseUtilsRandom, TheSameClockGivesTheSameSequence) {
  gClockNow = 99;
  const uint32_t a1 = ParseUtils::getRandom(), a2 = ParseUtils::getRandom();
  ParseUtils::resetRandomForTests();
  const uint32_t b1 = ParseUtils::getRandom(), b2 = ParseUtils::getRandom();
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
}

TEST_F(ParseUtilsRandom, TheStateGivesTheSameValuesAgainWhateverTheClock) {
  // Reading the state of a sequence not seeded yet (or one well on) changes none of its values,
  // and setting it again later, on another clock, repeats them.
  for (const int drawnBefore : {0, 3}) {
    gClockNow = 1790000000;
    ParseUtils::resetRandomForTests();
    // The undisturbed reference run. With 3 values drawn before, it holds 7, and its last 4 must
    // equal those drawn after the state was read.
    std::vector<uint32_t> plain;
    for (int i = 0; i < drawnBefore + 4; ++i) plain.push_back(ParseUtils::getRandom());
    ParseUtils::resetRandomForTests();
    for (int i = 0; i < drawnBefore; ++i) ParseUtils::getRandom();
    const uint32_t state = ParseUtils::randomState();
    std::vector<uint32_t> after;
    for (int i = 0; i < 4; ++i) after.push_back(ParseUtils::getRandom());
    EXPECT_EQ(after, std::vector<uint32_t>(plain.begin() + drawnBefore, plain.end()));
    // A different clock makes sure the repeated values come from the restored state and not from a
    // fresh seed.
    gClockNow = 5;
    ParseUtils::resetRandomForTests();
    ParseUtils::setRandomState(state);
    std::vector<uint32_t> again;
    for (int i = 0; i < 4; ++i) again.push_back(ParseUtils::getRandom());
    EXPECT_EQ(again, after);
  }
}

}  // namespace
