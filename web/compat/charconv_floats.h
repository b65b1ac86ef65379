// Floating-point std::from_chars / std::to_chars for the browser build: the libc++ that comes with
// Debian's emscripten 3.1.6 has only the integer ones. Force-included by web/toolchain.cmake, so
// the engine and the game read and write numbers the same way as natively:
//   from_chars: the longest decimal number at the start (no leading blank or '+', as the standard
//     says), correctly rounded by strtod; out of range leaves the value alone.
//   to_chars:   the shortest text that reads back to the same value, fixed or scientific,
//     whichever is shorter (fixed on a tie), as the standard's plain form.
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zb_web_charconv {

inline const char* decimalEnd(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto isWord = [&](const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
    return true;
  };
  if (isWord("infinity")) return p + 8;
  if (isWord("inf")) return p + 3;
  if (isWord("nan")) return p + 3;
  const char* digits = p;
  while (p < last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
  bool any = p > digits;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    any = any || p > fraction;
  }
  if (!any) return first;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    const char* expDigits = e;
    while (e < last && std::isdigit(static_cast<unsigned char>(*e))) ++e;
    if (e > expDigits) p = e;
  }
  return p;
}

template <typename T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
  const char* end = decimalEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                              : static_cast<T>(std::strtod(text.c_str(), &stop));
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {first + (stop - text.c_str()), std::errc()};
}

template <typename T>
std::to_chars_result format(char* first, char* last, T value) {
  char text[64];
  if (std::isnan(value) || std::isinf(value)) {
    std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
  } else {
    // The fewest significant digits that read back to the same value.
    char sci[40];
    int precision = 1;
    for (; precision <= 17; ++precision) {
      std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
      T back{};
      parse(sci, sci + std::strlen(sci), back);
      if (back == value) break;
    }
    // sci is "[-]d[.ddd]e±XX": its digits and exponent give both forms.
    const bool negative = sci[0] == '-';
    std::string digits;
    const char* p = sci + (negative ? 1 : 0);
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char expText[8];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += expText;
    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
      fixed = digits + std::string(exponent - (n - 1), '0');
    } else if (exponent >= 0) {
      fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
      fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    if (value == 0) fixed = "0", scientific = "0e+00";
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    std::snprintf(text, sizeof text, "%s%s", negative ? "-" : "", best.c_str());
  }
  const size_t length = std::strlen(text);
  if (size_t(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

}  // namespace zb_web_charconv

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return zb_web_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return zb_web_charconv::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return zb_web_charconv::format(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return zb_web_charconv::format(first, last, value);
}
}  // namespace std
