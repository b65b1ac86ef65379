// Resource lookup: the root before the search paths, absolute names as they stand, reading
// whole files, missing files as empty results with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "ResourceTestSupport.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

using testing::LogCapture;
namespace fs = std::filesystem;

// Checks how Files turns names into paths and contents, on a small tree built on disk for each
// test: a root folder, an extra search folder, and one name present in both. SetUp points the
// shared Files object at the tree; TearDown resets it and deletes the tree, so a test may change
// the settings freely. Names read from data are checked directly and through a sprite sheet's
// texture name.
class FilesLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    base = fs::temp_directory_path() / ("zb_files_test_" + std::to_string(::getpid()));
    fs::create_directories(base / "root" / "sub");
    fs::create_directories(base / "extra");
    // The two files named both.txt differ in content, so the text read back tells which folder
    // won.
    write(base / "root" / "both.txt", "root");
    write(base / "extra" / "both.txt", "extra");
    write(base / "extra" / "only_extra.txt", "extra only");
    write(base / "root" / "sub" / "nested.txt", "nested");
    files->setResourceRoot((base / "root").string());
    files->setSearchPaths({(base / "extra").string()});
  }
  void TearDown() override {
    files->resetToDefaults();
    fs::remove_all(base);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  Files* files = Files::getInstance();
  fs::path base;
};

TEST_F(FilesLookup, RootComesFirstThenSearchPathsInOrder) {
  struct Case {
    const char* name;
    const char* content;  // null: not found
  };
  const Case cases[] = {
      {"both.txt", "root"},
      {"only_extra.txt", "extra only"},
      {"sub/nested.txt", "nested"},
      {"missing.txt", nullptr},
      {"sub", nullptr},  // a directory is not a file
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files->isFileExist(c.name), c.content != nullptr);
    const auto text = files->getStringFromFile(c.name);
    // Must be an ASSERT: the text is dereferenced below, which is not allowed on an empty
    // optional.
    ASSERT_EQ(text.has_value(), c.content != nullptr);
    if (c.content) {
      EXPECT_EQ(*text, c.content);
    }
  }
}

TEST_F(FilesLookup, AbsoluteNamesStandAsTheyAre) {
  const std::string absolute = (base / "extra" / "both.txt").string();
  EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
  // An absolute name with no file behind it resolves to an empty string, not to the name itself.
  EXPECT_EQ(files->fullPathForFilename((base / "nowhere.txt").string()), "");
  const auto bytes = files->getDataFromFile(absolute);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "extra");
}

TEST_F(FilesLookup, MissingFileIsOneLogLine) {
  LogCapture logs;
  EXPECT_FALSE(files->getDataFromFile("missing.txt").has_value());
  EXPECT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.count("missing.txt"), 1u);
}

// Nothing is compiled in: until the host says where its files are, no name resolves.
TEST_F(FilesLookup, AFreshProcessKnowsNoResourceDirectory) {
  // Undoes what SetUp configured, to get back to the state before any host setup.
  files->resetToDefaults();
  EXPECT_EQ(files->getResourceRoot(), "");
  EXPECT_TRUE(files->getSearchPaths().empty());
  EXPECT_EQ(files->fullPathForFilename("UISheet.plist"), "");
  files->addSearchPath(ZB_STAGED_DIR);
  files->addSearchPath(ZB_STAGED_DIR);  // no duplicates
  EXPECT_EQ(files->getSearchPaths().size(), 1u);
}

// A name read from data stays inside the resource folders; the host's own paths may be absolute.
TEST_F(FilesLookup, NamesFromDataStayInsideTheResources) {
  // What counts is where the path leads, not whether it contains "..": "a/../b.png" goes down one
  // and back up, while "a/../../secret.png" ends one level above the start.
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"UISheet.png", true},        {"levels/Level1_01.plist", true}, {"a/../b.png", true},
      {"./fonts/x.ttf", true},      {"/etc/passwd", false},           {"../secret.png", false},
      {"a/../../secret.png", false}, {"sub/../../x", false},           {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::isInsideResources(c.name), c.inside) << c.name;
  // Kept out of the table because a const char* would end at the NUL; the length 7 carries the
  // whole name across.
  EXPECT_FALSE(Files::isInsideResources(std::string("a\0b.png", 7)));

  LogCapture logs;
  EXPECT_EQ(files->nameFromData("../secret.png", "x.plist"), "");
  // The repeated call must still refuse the name, but without a second warning.
  EXPECT_EQ(files->nameFromData("../secret.png", "x.plist"), "");
  EXPECT_EQ(files->nameFromData("sub/nested.txt", "x.plist"), "sub/nested.txt");
  EXPECT_EQ(logs.lines.size(), 1u) << "one warning per name";
  EXPECT_EQ(logs.count("x.plist names \"../secret.png\""), 1u);
}

// A sheet whose texture name leads out of the resources (absolute, or up with ".."): the file
// out there is never read, one warning, and the sheet falls back to its own picture name.
TEST_F(FilesLookup, ASheetCannotNameATextureOutsideTheResources) {
  // The secret picture lies beside the root folder, so "../secret.png" leads to a real file and
  // only the check on names keeps it out.
  fs::copy_file(ZB_FIXTURES_DIR "/engine/sheet.png", base / "secret.png");
  fs::copy_file(ZB_FIXTURES_DIR "/engine/sheet.png", base / "root" / "own.png");
  std::ifstream in(ZB_FIXTURES_DIR "/engine/sheet.plist");
  const std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string secret = (base / "secret.png").string();
  for (const std::string& name : {secret, std::string("../secret.png")}) {
    SCOPED_TRACE(name);
    std::string text = sheet;
    // Replacing zero characters inserts the texture name just before the format key. The fixture
    // must contain that key: otherwise find gives npos and replace throws.
    text.replace(text.find("<key>format</key>"), 0,
                 "<key>textureFileName</key><string>" + name + "</string>");
    write(base / "root" / "own.plist", text);
    // Textures and frames left from the first name could otherwise satisfy or spoil the checks for
    // the second.
    TextureCache::getInstance()->removeAllTextures();
    FrameCache::getInstance()->removeAll();
    // Also drops the extra search folder, leaving the root as the only place to look.
    files->resetToDefaults();
    files->setResourceRoot((base / "root").string());
    LogCapture logs;
    EXPECT_TRUE(FrameCache::getInstance()->addSpriteFramesWithFile("own.plist"));
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(name), nullptr);
    // Looks under the full path too, in case the picture was stored under its resolved name rather
    // than the name written in the sheet.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(secret), nullptr);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("own.png"), nullptr);
    EXPECT_EQ(logs.count("outside the game's resources"), 1u);
  }
  TextureCache::getInstance()->removeAllTextures();
  FrameCache::getInstance()->removeAll();
}

TEST_F(FilesLookup, WritablePathEndsWithASlash) {
  files->setWritablePath("/tmp/zb");
  EXPECT_EQ(files->getWritablePath(), "/tmp/zb/");
  files->setWritablePath("/tmp/zb/");
  EXPECT_EQ(files->getWritablePath(), "/tmp/zb/");
  // An empty path stays empty; adding a slash would turn it into the root of the file system.
  files->setWritablePath("");
  EXPECT_EQ(files->getWritablePath(), "");
}

}  // namespace
}  // namespace engine
