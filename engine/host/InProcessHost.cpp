#include "engine/host/InProcessHost.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/host/MethodSignature.h"

namespace engine::host {

void InProcessHost::registerMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Handler handler) {
  methods_[Key{classPath, name, signature}] = std::move(handler);
}

void InProcessHost::unregisterMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
  methods_.erase(Key{classPath, name, signature});
}

bool InProcessHost::hasMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature) const {
  return methods_.count(Key{classPath, name, signature}) != 0;
}

CallResult InProcessHost::call(const std::string& classPath, const std::string& method,
                               const std::string& signature, const std::vector<Arg>& args) {
  calls_.push_back(RecordedCall{classPath, method, signature, args, false});
  // The device refuses arguments that do not fit the signature before looking anything up;
  // refusing them here too keeps a wrong call from working on the desktop only.
  const auto parsed = MethodSignature::parse(signature);
  if (!parsed || !parsed->accepts(args)) {
    logWarning("InProcessHost", "%s.%s%s: the signature does not fit the %zu arguments given",
               classPath.c_str(), method.c_str(), signature.c_str(), args.size());
    return {};
  }
  auto it = methods_.find(Key{classPath, method, signature});
  if (it == methods_.end() || !it->second) return {};
  calls_.back().found = true;
  // Copy the handler: it may re-register or remove itself while it runs.
  Handler handler = it->second;
  CallResult result = handler(args);
  result.found = true;
  return result;
}

std::vector<RecordedCall> InProcessHost::callsTo(const std::string& method) const {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : calls_) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

}  // namespace engine::host
