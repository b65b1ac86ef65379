// The desktop's command line: any arguments (the input split at NUL bytes) and any environment
// give options or one refusal, never a fault. The environment is part of the input too: the
// first argument that holds "=" before a "--" sets the variables the parser may look up.
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "desktop/DesktopOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  std::vector<std::string> args;
  std::string current;
  for (const char c : fuzz::text(data, size)) {
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  args.push_back(current);
  std::map<std::string, std::string> environment;
  if (!args.empty() && args.front().rfind("--", 0) != 0) {
    const std::string& first = args.front();
    for (size_t from = 0; from < first.size();) {
      size_t end = first.find(';', from);
      if (end == std::string::npos) end = first.size();
      const std::string pair = first.substr(from, end - from);
      if (const size_t eq = pair.find('='); eq != std::string::npos)
        environment[pair.substr(0, eq)] = pair.substr(eq + 1);
      from = end + 1;
    }
    args.erase(args.begin());
  }
  const auto lookup = [&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
  const desktop::ParsedOptions parsed = desktop::parseDesktopOptions(args, lookup);
  // Either options, or a refusal that says why (or the request for the usage text).
  if (parsed.options && !parsed.error.empty()) __builtin_trap();
  (void)desktop::desktopUsage();
  return 0;
}
