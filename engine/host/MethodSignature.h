// MethodSignature: the parts of a JNI method signature the host bridge understands —
// parameters of int ("I"), boolean ("Z") and string ("Ljava/lang/String;"), and a result of
// nothing ("V"), int, boolean or string. Anything else is refused, so a call is never made with
// arguments the method does not take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace engine::host {

enum class JavaType { Void, Int, Boolean, String };

struct MethodSignature {
  std::vector<JavaType> parameters;
  JavaType result = JavaType::Void;

  // Nothing for a malformed signature or one with types the bridge does not carry.
  static std::optional<MethodSignature> parse(const std::string& signature);

  // Whether the arguments fit the parameters: int for "I" and "Z", text for a string.
  bool accepts(const std::vector<Arg>& args) const;
};

}  // namespace engine::host
