#include "desktop/WindowSystem.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "desktop/ResourceRoot.h"

namespace desktop {

namespace {
constexpr const char* kModuleName = "zunbaro-window.so";

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
}  // namespace

std::unique_ptr<WindowSystem> loadWindowSystem(std::string& error) {
  const std::string binDir = directoryOf(executablePath(""));
  // Beside the binary in the build tree; under lib/zunbaro once installed.
  const std::vector<std::string> candidates = {binDir + "/" + kModuleName,
                                               binDir + "/../lib/zunbaro/" + kModuleName};
  std::string tried;
  for (const std::string& path : candidates) {
    // Kept loaded for the rest of the process: the window's code runs until exit.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      tried += (tried.empty() ? "" : "; ") + std::string(why ? why : path.c_str());
      continue;
    }
    using Create = WindowSystem* (*)();
    auto create = reinterpret_cast<Create>(dlsym(module, "zunbaro_create_window_system"));
    if (!create) {
      error = path + " is not the game's window module";
      return nullptr;
    }
    return std::unique_ptr<WindowSystem>(create());
  }
  error = "cannot load the window module (" + tried + ")";
  return nullptr;
}

}  // namespace desktop
