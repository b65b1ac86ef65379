// Files: where resource files are found and how they are read.
//
// A name such as "UISheet.plist" or "fonts/NanumGothic.ttf" is looked up under the resource root
// first, then under each search path in the order added. The host sets the root at run time (the
// desktop finds its assets next to its binary or takes --assets, the Android host passes its
// files through a native entry, the test harness uses the source tree); nothing is compiled in,
// and until then there is no root. An absolute name is used as it stands. Names come from our
// own code and assets, so lookup is a plain join; a missing file gives an empty result, never a
// crash. The writable path is where the store and other saved files live.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  static Files* getInstance();

  // Replaces the root (searched first); the search paths stay.
  void setResourceRoot(const std::string& path);
  const std::string& getResourceRoot() const { return root_; }
  void addSearchPath(const std::string& path);
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  // Back to no root and no search paths (a fresh process); tests use it.
  void resetToDefaults();

  // The full path of an existing regular file, or empty when no root holds it.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // The whole file; nullopt (and one log line) when it is missing or unreadable.
  std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
  std::optional<std::string> getStringFromFile(const std::string& name) const;

  // Directory for saved files; ends with '/' when not empty. Created on demand by its users.
  void setWritablePath(const std::string& dir);
  const std::string& getWritablePath() const { return writablePath_; }

 private:
  Files();

  std::string root_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace engine
