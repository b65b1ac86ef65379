/*
 * Turns a JNI signature into lists of types with one cursor that readType moves forward, then
 * matches call arguments against them. Both host backends run parse and accepts before they look
 * up a method.
 */
#include "engine/host/MethodSignature.h"

#include <string_view>

namespace engine::host {
namespace {

constexpr std::string_view kString = "Ljava/lang/String;";

// Reads one type at `pos`, advancing past it.
std::optional<JavaType> readType(std::string_view s, size_t& pos, bool allowVoid) {
  if (pos >= s.size()) return std::nullopt;
  switch (s[pos]) {
    case 'V':
      if (!allowVoid) return std::nullopt;
      ++pos;
      return JavaType::Void;
    case 'I':
      ++pos;
      return JavaType::Int;
    case 'Z':
      ++pos;
      return JavaType::Boolean;
    case 'L':
      // substr stops at the end of the text, so a cut-off class name compares unequal instead of
      // being read past its end.
      if (s.substr(pos, kString.size()) != kString) return std::nullopt;
      pos += kString.size();
      return JavaType::String;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<MethodSignature> MethodSignature::parse(const std::string& signature) {
  std::string_view s = signature;
  if (s.empty() || s[0] != '(') return std::nullopt;
  MethodSignature out;
  size_t pos = 1;
  // "(ILjava/lang/String;)V" gives Int and String here, leaves the loop at ')' and then reads Void
  // as the result.
  while (pos < s.size() && s[pos] != ')') {
    auto type = readType(s, pos, false);
    if (!type) return std::nullopt;
    out.parameters.push_back(*type);
  }
  if (pos >= s.size()) return std::nullopt;  // no ')'
  ++pos;
  auto result = readType(s, pos, true);
  // Text left over after the result type makes the whole signature malformed.
  if (!result || pos != s.size()) return std::nullopt;
  out.result = *result;
  return out;
}

bool MethodSignature::accepts(const std::vector<Arg>& args) const {
  if (args.size() != parameters.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool isText = std::holds_alternative<std::string>(args[i]);
    if (isText != (parameters[i] == JavaType::String)) return false;
  }
  return true;
}

}  // namespace engine::host
