// Utf8: the engine's one text encoding, decoded to code points and encoded back. Fonts decode
// label texts to look glyphs up; the JNI bridge converts texts to and from Java's UTF-16.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes `text` into `out` (cleared first). A malformed or cut-short sequence, an overlong
// form, a surrogate and a value past U+10FFFF each give U+FFFD; decoding resynchronises on the
// next byte.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Appends the UTF-8 bytes of `codePoint`; one that no UTF-8 text may hold (a surrogate, a value
// past U+10FFFF) is written as U+FFFD.
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace engine
