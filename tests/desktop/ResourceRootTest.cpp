// Where the desktop app finds its assets: --assets, the installed layout, beside the binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/ResourceRoot.h"
#include "engine/testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// This single file is enough for findResources to accept a directory as the assets, so creating it
// is what switches a candidate on.
void makeAssets(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "UISheet.plist") << "<plist/>";
}

TEST(ResourceRootTest, FoundInOrderAndOnlyWhereTheAssetsAre) {
  engine::TempDirectory tmp("zb-resources");
  const fs::path base = tmp.path();
  const fs::path installed = base / "prefix/share/zunbaro/assets";
  const fs::path beside = base / "prefix/bin/assets";
  const fs::path other = base / "mine";
  const std::string exe = (base / "prefix/bin/zunbaro").string();
  makeAssets(other);
  fs::create_directories(base / "prefix/bin");

  // The binary's directory exists but holds no assets. The binary itself is never created, so the
  // search works from its path alone.
  EXPECT_FALSE(desktop::findResources(exe, "")) << "nothing there yet";
  makeAssets(beside);
  EXPECT_EQ(desktop::findResources(exe, "")->root, beside.lexically_normal().string());
  makeAssets(installed);
  // The resources directory sits next to assets, not inside it, and is returned as an extra search
  // path along with the installed root.
  fs::create_directories(installed.parent_path() / "resources/fonts");
  const auto found = desktop::findResources(exe, "");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->root, installed.lexically_normal().string()) << "the installed layout first";
  ASSERT_EQ(found->searchPaths.size(), 1u);
  EXPECT_EQ(found->searchPaths[0],
            (installed.parent_path() / "resources").lexically_normal().string());

  EXPECT_EQ(desktop::findResources(exe, other.string())->root, other.string()) << "--assets wins";
  EXPECT_TRUE(desktop::findResources(exe, other.string())->searchPaths.empty());
  // An explicit directory that fails the check gives no result at all. Both the installed and the
  // beside-the-binary assets exist by now, so falling back to them would make this fail.
  EXPECT_FALSE(desktop::findResources(exe, (base / "prefix/bin").string()))
      << "a directory without the game's files is refused";
}

}  // namespace
