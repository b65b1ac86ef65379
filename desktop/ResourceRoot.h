// ResourceRoot: where the desktop app finds its assets, decided at run time.
//
// In order: the --assets directory; the installed layout next to the binary
// (<bin>/../share/zunbaro/assets, which the build tree mirrors); an "assets" directory beside the
// binary. Files staged by the build (the font, which is not committed) live in a "resources"
// directory beside that assets directory and are searched after it. A directory counts as assets
// only when it holds the shared interface sheet, so a stray "assets" folder is not taken.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ResourcePaths {
  std::string root;
  std::vector<std::string> searchPaths;
};

// `executable` is the binary's own path; `assetsOption` the --assets value (may be empty).
std::optional<ResourcePaths> findResources(const std::string& executable,
                                           const std::string& assetsOption);

// The running binary's path (/proc/self/exe), or `fallback` (argv[0]) when that cannot be read.
std::string executablePath(const std::string& fallback);

}  // namespace desktop
