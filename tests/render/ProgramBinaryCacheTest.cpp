// The headless renderer's program binaries: a second launch loads the shaders a first one kept
// (and writes nothing), draws the same picture, and a damaged file is compiled again, said in
// one log line, and written anew.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/resources/Texture.h"
#include "render/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ProgramBinaries : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zb_program_cache_" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One launch: a renderer keeping its programs in the directory draws a textured quad and an
  // alpha-blended one over it. Empty when this machine has no EGL.
  zbtest::Picture launch() {
    engine::HeadlessRenderer renderer(32, 32);
    renderer.keepProgramBinariesIn(dir_.string());
    if (!renderer.init()) return {};
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    driverKeepsBinaries_ =
        extensions && std::strstr(extensions, "GL_OES_get_program_binary") && formats > 0;
    const auto texture = zbtest::makeTexture(4, 4, [](int x, int y) {
      return engine::Color4B{uint8_t(60 * x), uint8_t(60 * y), 200, 255};
    });
    engine::RenderQueue queue;
    zbtest::addQuad(queue, texture.get(), engine::Rect(2, 2, 24, 24));
    zbtest::addQuad(queue, nullptr, engine::Rect(10, 10, 20, 20), {64, 0, 0, 128});
    return zbtest::renderQueue(renderer, queue, {0, 0, 0, 1});
  }

  // File name -> inode: a file written again (renamed over) has a new one.
  std::map<std::string, ino_t> files() const {
    std::map<std::string, ino_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
      struct stat info {};
      if (stat(entry.path().c_str(), &info) == 0) found[entry.path().filename()] = info.st_ino;
    }
    return found;
  }

  fs::path dir_;
  bool driverKeepsBinaries_ = false;
};

TEST_F(ProgramBinaries, ASecondLaunchLoadsTheKeptProgramsAndDrawsTheSame) {
  const zbtest::Picture first = launch();
  if (first.empty()) GTEST_SKIP() << "no EGL/GL ES 2 here";
  if (!driverKeepsBinaries_) GTEST_SKIP() << "this driver keeps no program binaries";
  const auto kept = files();
  EXPECT_EQ(kept.size(), 2u) << "one file per program (plain, alpha test)";

  const zbtest::Picture second = launch();
  EXPECT_EQ(files(), kept) << "the second launch loaded the programs and rewrote nothing";
  EXPECT_EQ(second.rgba, first.rgba);
}

TEST_F(ProgramBinaries, ADamagedFileIsCompiledAgainWithOneLogLineAndWrittenAnew) {
  const zbtest::Picture first = launch();
  if (first.empty()) GTEST_SKIP() << "no EGL/GL ES 2 here";
  if (!driverKeepsBinaries_) GTEST_SKIP() << "this driver keeps no program binaries";
  const auto kept = files();
  ASSERT_EQ(kept.size(), 2u);

  // One file is not ours at all; the other is ours but cut short, so the driver refuses it.
  auto name = kept.begin();
  { std::ofstream(dir_ / name->first, std::ios::binary | std::ios::trunc) << "garbage"; }
  ++name;
  fs::resize_file(dir_ / name->first, 64);

  std::vector<std::string> warnings;
  engine::setLogSink([&](const std::string& line) {
    if (line.find("ProgramBinaryCache") != std::string::npos) warnings.push_back(line);
  });
  const zbtest::Picture again = launch();
  engine::setLogSink(nullptr);
  EXPECT_EQ(again.rgba, first.rgba);
  EXPECT_EQ(warnings.size(), 2u) << "one line per damaged file";
  for (const auto& [file, inode] : files()) {
    EXPECT_NE(inode, kept.at(file)) << file << " was written anew";
    EXPECT_GT(fs::file_size(dir_ / file), 64u) << file;
  }
  warnings.clear();
  engine::setLogSink([&](const std::string& line) {
    if (line.find("ProgramBinaryCache") != std::string::npos) warnings.push_back(line);
  });
  EXPECT_EQ(launch().rgba, first.rgba);
  engine::setLogSink(nullptr);
  EXPECT_TRUE(warnings.empty()) << "the rewritten files load";
}

}  // namespace
