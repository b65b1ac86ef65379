// zb_level_check: checks level files against the catalogue.
//
//   zb_level_check [--assets DIR] [FILE...]
//
// Without files it checks every level of the game and the challenge file under DIR (default:
// the repository's assets). A file named Level1_09.plist is read as the challenge file. Prints
// one line per fault and exits 1 when there is any.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/levels/LevelCheck.h"

int main(int argc, char** argv) {
  std::string assets = ZB_ASSETS_DIR;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else {
      files.push_back(argv[i]);
    }
  }
  auto catalogue = levels::loadCatalogue(assets + "/gameobjects.plist");
  if (!catalogue.loaded) {
    std::fprintf(stderr, "[levels] %s/gameobjects.plist: missing or has no GameObjects\n",
                 assets.c_str());
    return 1;
  }
  if (files.empty()) {
    for (int i = 0; i < 32; ++i) files.push_back(assets + "/" + levels::levelFileName(i, false));
    files.push_back(assets + "/" + levels::levelFileName(0, true));
  }
  int faults = 0;
  for (const auto& file : files) {
    bool challenge =
        file.size() >= 15 && file.compare(file.size() - 15, 15, "Level1_09.plist") == 0;
    for (const auto& fault : levels::checkLevelFile(file, challenge, catalogue)) {
      std::printf("%s\n", fault.c_str());
      ++faults;
    }
  }
  if (faults == 0) std::printf("%zu level files sound\n", files.size());
  return faults ? 1 : 0;
}
