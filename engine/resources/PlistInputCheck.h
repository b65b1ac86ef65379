// PlistInputCheck: what libplist must never be handed. The library aborts the process (an
// assertion, in release builds too) when it walks a dictionary key holding U+0000, copies
// strings with an embedded NUL wrongly, and expands objects that a binary list shares into one
// copy per reference. These checks look at the raw bytes first, so a hostile or broken file is
// refused with a reason instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::plist_check {

// Most nodes a list may expand to (shared binary objects count once per reference) and deepest
// nesting; game data stays far below both.
inline constexpr uint64_t kMaxNodes = 1'000'000;
inline constexpr int kMaxDepth = 128;

// A binary list ("bplist00"): every object in bounds, known, reachable from the top without a
// cycle, no string (key or value) holding U+0000, dictionary keys all strings. False with the
// reason in `why` otherwise.
bool binaryIsSafe(const uint8_t* data, size_t size, std::string& why);

// An XML list: no NUL byte before the trailing ones (which `size` is shortened past), nesting
// no deeper than kMaxDepth.
bool xmlIsSafe(const uint8_t* data, size_t& size, std::string& why);

}  // namespace engine::plist_check
