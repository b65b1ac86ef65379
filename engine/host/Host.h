// Host calls: static methods of the host application, found by class path, name and JNI-style
// signature, called with integer or text arguments, giving nothing, an integer or a text.
//
// A method the host does not have is an outcome the caller sees (`found` false) and the call is
// then skipped. The backend is the in-process registry (desktop and tests) or JNI (Android and
// the JVM test host).
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::host {

using Arg = std::variant<int, std::string>;

struct CallResult {
  bool found = false;
  int intValue = 0;
  std::string textValue;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual CallResult call(const std::string& classPath, const std::string& method,
                          const std::string& signature, const std::vector<Arg>& args) = 0;
};

// The backend in use; until one is set, every method is "not found".
void setBackend(std::shared_ptr<Backend> backend);
Backend* backend();

// Finds and calls the method. The signature says the result type: "...)V", "...)I" or
// "...)Ljava/lang/String;".
CallResult call(const std::string& classPath, const std::string& method,
                const std::string& signature, const std::vector<Arg>& args = {});

}  // namespace engine::host
