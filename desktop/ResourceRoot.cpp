/*
 * Picks the assets directory and the extra search path that goes with it. A candidate must pass
 * holdsAssets() before pathsFor() turns it into the result. When the option is given it is the
 * only candidate, so a wrong one fails with no fallback.
 */
#include "desktop/ResourceRoot.h"

#include <filesystem>
#include <system_error>

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "UISheet.plist";

bool holdsAssets(const fs::path& dir) {
  // With an error code, a path that can't be read counts as holding no assets instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(dir / kMarker, ec);
}

ResourcePaths pathsFor(const fs::path& assets) {
  ResourcePaths paths;
  std::error_code ec;
  const fs::path absolute = fs::absolute(assets, ec);
  // Normalising folds the "..": /opt/bin/../share/zunbaro/assets becomes
  // /opt/share/zunbaro/assets.
  paths.root = (ec ? assets : absolute).lexically_normal().string();
  const fs::path staged = fs::path(paths.root).parent_path() / "resources";
  if (fs::is_directory(staged, ec)) paths.searchPaths.push_back(staged.string());
  return paths;
}

}  // namespace

std::optional<ResourcePaths> findResources(const std::string& executable,
                                           const std::string& assetsOption) {
  if (!assetsOption.empty()) {
    if (!holdsAssets(assetsOption)) return std::nullopt;
    return pathsFor(assetsOption);
  }
  const fs::path bin = fs::path(executable).parent_path();
  for (const fs::path& candidate : {bin / ".." / "share" / "zunbaro" / "assets", bin / "assets"}) {
    if (holdsAssets(candidate)) return pathsFor(candidate);
  }
  return std::nullopt;
}

std::string executablePath(const std::string& fallback) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fallback : self.string();
}

}  // namespace desktop
