// Label texts decode to code points; every malformed form is U+FFFD, and valid text survives a
// round trip byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/Utf8.h"

namespace engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, MalformedFormsAreReplacementCharacters) {
  // A complete sequence with a forbidden value gives one R for all its bytes, as E0 80 80 does,
  // while a truncated one gives an R per byte, as E2 82 does. The slash row's literal is split
  // before "b" because a hex escape would take the b as another digit.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<char32_t> points;
  } cases[] = {
      {"ASCII", "Go", {'G', 'o'}},
      {"Korean", "\xEC\x95\x88", {0xC548}},
      {"a four-byte sun", "\xF0\x9F\x8C\x9E", {0x1F31E}},
      {"an overlong slash", "a\xC0\xAF" "b", {'a', R, 'b'}},
      {"an overlong three-byte NUL", "\xE0\x80\x80", {R}},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", {R}},
      {"a surrogate", "\xED\xA0\x80", {R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
      {"cut short", "a\xE2\x82", {'a', R, R}},
      {"a stray continuation byte", "\x80x", {R, 'x'}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> out;
    decodeUtf8(c.bytes, out);
    EXPECT_EQ(out, c.points) << c.name;
    std::string back;
    for (const char32_t cp : out) appendUtf8(cp, back);
    std::vector<char32_t> again;
    decodeUtf8(back, again);
    EXPECT_EQ(again, out) << c.name;
    // Replacement loses the original bytes: 80 comes back as EF BF BD, so only rows without R can
    // match byte for byte.
    if (std::find(out.begin(), out.end(), R) == out.end()) {
      EXPECT_EQ(back, c.bytes) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine
