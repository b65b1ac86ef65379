// InProcessHost: a host backend that answers calls from a registry of C++ handlers, keyed by class
// path, method name and signature exactly as the JNI lookup would be. Used by the desktop host and
// by tests, which also read back every call the game made (found or not). As over JNI, a call
// whose arguments do not fit its signature finds nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/Host.h"

namespace engine::host {

struct RecordedCall {
  std::string classPath;
  std::string method;
  std::string signature;
  std::vector<Arg> args;
  bool found = false;
};

class InProcessHost : public Backend {
 public:
  using Handler = std::function<CallResult(const std::vector<Arg>& args)>;

  // Registers (or replaces) a method. The handler's result is reported as found whatever its
  // `found` field says.
  void registerMethod(const std::string& classPath, const std::string& name,
                      const std::string& signature, Handler handler);
  void unregisterMethod(const std::string& classPath, const std::string& name,
                        const std::string& signature);
  bool hasMethod(const std::string& classPath, const std::string& name,
                 const std::string& signature) const;

  CallResult call(const std::string& classPath, const std::string& method,
                  const std::string& signature, const std::vector<Arg>& args) override;

  // Every call in order, including the ones that found no method.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The calls of one method name, in order.
  std::vector<RecordedCall> callsTo(const std::string& method) const;
  void clearCalls() { calls_.clear(); }

 private:
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, Handler> methods_;
  std::vector<RecordedCall> calls_;
};

}  // namespace engine::host
