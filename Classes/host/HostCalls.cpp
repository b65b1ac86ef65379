/*
 * Wraps engine::host::call so that callers need not handle a missing host method themselves. The
 * three public calls go through callLogged, which makes the call and logs a missing method, and
 * then reduce the result to found, a number or a text.
 */
#include "host/HostCalls.h"

#include <set>
#include <string>

#include "engine/base/Log.h"
#include "shell/GameState.h"

namespace {

// Methods already reported missing: a host without one is said once, not at every call.
std::set<std::string>& reportedMissing() {
  return GameState::current().reportedMissingHostMethods;
}

engine::host::CallResult callLogged(const HostMethod& method,
                                    const std::vector<engine::host::Arg>& args) {
  engine::host::CallResult result =
      engine::host::call(method.classPath, method.name, method.signature, args);
  // Only a missing method reaches the insert, whose second is true just for a new key. The
  // signature is part of the key, so overloads of one name are reported separately.
  if (!result.found &&
      reportedMissing()
          .insert(std::string(method.classPath) + "." + method.name + method.signature)
          .second) {
    engine::logWarning("HostCalls", "%s.%s%s not found; skipped", method.classPath, method.name,
                       method.signature);
  }
  return result;
}

}  // namespace

bool HostCalls::callVoid(const HostMethod& method, const std::vector<engine::host::Arg>& args) {
  return callLogged(method, args).found;
}

int HostCalls::callInt(const HostMethod& method, int fallback,
                       const std::vector<engine::host::Arg>& args) {
  const engine::host::CallResult result = callLogged(method, args);
  // The fallback stands in for a missing method only; a method that was found and gave 0 returns
  // 0.
  return result.found ? result.intValue : fallback;
}

std::string HostCalls::callText(const HostMethod& method,
                                const std::vector<engine::host::Arg>& args) {
  engine::host::CallResult result = callLogged(method, args);
  return result.found ? std::move(result.textValue) : std::string();
}

