/*
 * Converts between UTF-8 bytes and code points, in both directions. The decoder reads a lead byte
 * for the sequence length, gathers six bits from each continuation byte, then checks the finished
 * value; the encoder picks the length from the value. Both share one test of what counts as a code
 * point, so neither lets a surrogate through. No state survives a call.
 */
#include "engine/resources/Utf8.h"

namespace engine {
namespace {

// The upper bound matters to the decoder too: a four-byte sequence carries 21 bits and can spell
// values up to 0x1FFFFF.
bool isScalarValue(char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

}  // namespace

void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, extra = 3;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // Checked before the continuation bytes are read, so the loop below stays inside the text.
    // Only the lead byte is skipped: E2 41 at the end gives U+FFFD and then 'A'.
    if (i + size_t(extra) >= text.size()) {  // cut short at the end of the text
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // An overlong form ("\xC0\xAF" for '/') is malformed too: each value has one encoding.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // A well-formed sequence is consumed whole even when its value is refused: C0 AF yields 0x2F,
    // below the 0x80 minimum for two bytes, and becomes a single U+FFFD.
    out.push_back(isScalarValue(cp) && cp >= kSmallest[extra] ? cp : kReplacementCharacter);
    i += size_t(extra) + 1;
  }
}

// For example, 0x20AC is below 0x10000 and becomes E2 82 AC: its top 4 bits, then two groups of 6.
void appendUtf8(char32_t cp, std::string& out) {
  if (!isScalarValue(cp)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

}  // namespace engine
