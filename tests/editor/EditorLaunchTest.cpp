// Which files the editor opens from its command line.
#include <gtest/gtest.h>

#include "tools/editor/EditorLaunch.h"

using namespace editor;

// Level numbers count from 0 with eight levels to a group: 2_05 is 8 + 4 = 12 and 4_08 is 24 + 7 =
// 31. 1-9 is the exception, a challenge numbered 0. Names resolve under the root, with replays in
// their own directory, while a path after --new or --edit-new keeps all three files beside the
// source and gains .lvl if it lacks it.
TEST(EditorLaunch, NamesGiveTheLevelAndItsFiles) {
  struct Case {
    std::vector<std::string> args;
    int level;
    bool challenge;
    std::string source, compiled, replay;
  } cases[] = {
      {{"2_05"}, 12, false, "/r/assets-src/levels/Level2_05.lvl", "/r/assets/levels/Level2_05.plist",
       "/r/assets-src/levels/replays/Level2_05.replay"},
      {{"--edit", "Level4_08"}, 31, false, "/r/assets-src/levels/Level4_08.lvl",
       "/r/assets/levels/Level4_08.plist", "/r/assets-src/levels/replays/Level4_08.replay"},
      {{"1-9"}, 0, true, "/r/assets-src/levels/Level1_09.lvl", "/r/assets/levels/Level1_09.plist",
       "/r/assets-src/levels/replays/Level1_09.replay"},
      {{"--new", "/w/Level3_02.lvl"}, 17, false, "/w/Level3_02.lvl", "/w/Level3_02.plist",
       "/w/Level3_02.replay"},
      {{"--edit-new", "/w/mine"}, 0, false, "/w/mine.lvl", "/w/mine.plist", "/w/mine.replay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto launch = parseEditorArguments(c.args, "/r");
    ASSERT_EQ(launch.error, "");
    EXPECT_EQ(launch.options.level, c.level);
    EXPECT_EQ(launch.options.challenge, c.challenge);
    EXPECT_EQ(launch.options.files.source, c.source);
    EXPECT_EQ(launch.options.files.compiled, c.compiled);
    EXPECT_EQ(launch.options.files.replay, c.replay);
    // The compiler comes from the root even when the level files lie elsewhere.
    EXPECT_EQ(launch.options.files.compiler, "/r/tools/levels/compile_levels.py");
  }
}

// 2_09 is refused although 1-9 is accepted, so a ninth level is not valid in every group.
TEST(EditorLaunch, WrongArgumentsAreRefusedWithTheirReason) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"9_99"}, {"2_09"}, {"--new"}, {"2_05", "extra"}}) {
    // The empty list is one of the cases, so args[0] is read only after checking that it exists.
    EXPECT_NE(parseEditorArguments(args, "/r").error, "") << (args.empty() ? "" : args[0]);
  }
}
