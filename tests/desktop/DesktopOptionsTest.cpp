// The desktop command line and the language taken from the system locale.
#include "desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop/SystemLocale.h"

namespace {

using desktop::DesktopOptions;
using desktop::parseDesktopOptions;
using desktop::StoreOutcome;

// Checks how the command line becomes settings, and how the data directory and the language are
// derived from environment variables. Lookups go through a map instead of the process environment,
// so results do not depend on the machine running the tests. Accepted command lines go through a
// helper that records a parse error as a failure; refused ones call the parser directly and match
// part of the message.
struct FakeEnvironment {
  std::map<std::string, std::string> vars;
  // Returns null for a missing variable and "" for an empty one, so the tests can tell the two
  // apart. The function captures this object and its results point into the map, so the object
  // must outlive both. A temporary is fine when the lookup is used within the same full
  // expression, as below.
  desktop::EnvironmentLookup lookup() const {
    return [this](const char* name) -> const char* {
      const auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

// Reports a parse error without stopping, since gtest's fatal checks cannot be used in a function
// that returns a value. The caller then gets default options and its own checks go on.
DesktopOptions parse(std::vector<std::string> args, const FakeEnvironment& env = {{{"HOME", "/home/p"}}}) {
  const auto parsed = parseDesktopOptions(args, env.lookup());
  EXPECT_TRUE(parsed.options.has_value()) << parsed.error;
  return parsed.options.value_or(DesktopOptions{});
}

TEST(DesktopOptionsTest, DefaultsAreAWindowedRunOfTheUsersGame) {
  const DesktopOptions o = parse({});
  EXPECT_EQ(o.windowSize, engine::Size(960, 640));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.frames, 0);
  // Neither en (0) nor kr (1): no language was asked for.
  EXPECT_EQ(o.language, -1);
  EXPECT_EQ(o.store, StoreOutcome::Ask);
  EXPECT_EQ(o.dataDir, "/home/p/.local/share/zunbaro");
}

TEST(DesktopOptionsTest, EveryOptionInBothForms) {
  for (const bool inlineForm : {false, true}) {
    // Gives "--size=800x480" as one argument or "--size", "800x480" as two. Both passes must
    // produce the same settings.
    auto opt = [&](const std::string& name, const std::string& value) {
      return inlineForm ? std::vector<std::string>{name + "=" + value} : std::vector<std::string>{name, value};
    };
    std::vector<std::string> args{"--headless"};
    for (auto part : {opt("--size", "800x480"), opt("--frames", "30"),
                      opt("--screenshot", "/tmp/a.png"), opt("--data", "/tmp/d"),
                      opt("--assets", "/opt/a"), opt("--lang", "kr"), opt("--store", "fail")}) {
      args.insert(args.end(), part.begin(), part.end());
    }
    const DesktopOptions o = parse(args);
    EXPECT_EQ(o.windowSize, engine::Size(800, 480));
    EXPECT_TRUE(o.headless);
    // An explicit count wins over the 120 frames that --headless alone would set.
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshotPath, "/tmp/a.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/opt/a");
    EXPECT_EQ(o.language, 1);
    EXPECT_EQ(o.store, StoreOutcome::Fail);
  }
}

TEST(DesktopOptionsTest, ValuesMapToSettings) {
  EXPECT_EQ(parse({"--lang", "en"}).language, 0);
  EXPECT_EQ(parse({"--store", "ok"}).store, StoreOutcome::Succeed);
  EXPECT_EQ(parse({"--store", "ask"}).store, StoreOutcome::Ask);
  EXPECT_EQ(parse({"--size", "480x320"}).windowSize, engine::Size(480, 320));
  EXPECT_EQ(parse({"--headless"}).frames, 120) << "a headless run needs an end";
}

TEST(DesktopOptionsTest, WrongCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // a part of the message
  };
  // Covers zero, negative, misspelt and oversized numbers, a missing value, an empty value in both
  // forms, unknown options, and a value given to a flag. Each case needs at least one argument,
  // because args[0] labels a failure.
  const Case wrong[] = {
      {{"--size", "960"}, "WxH"},
      {{"--size", "0x640"}, "WxH"},
      {{"--size", "960x-1"}, "WxH"},
      {{"--size", "96ox640"}, "WxH"},
      {{"--size", "99999x10"}, "WxH"},
      {{"--frames", "0"}, "count"},
      {{"--frames", "ten"}, "count"},
      {{"--frames"}, "needs a value"},
      {{"--lang", "fr"}, "en or kr"},
      {{"--store", "maybe"}, "ask, ok or fail"},
      {{"--data", ""}, "directory"},
      {{"--assets", ""}, "directory"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"foo"}, "unknown option foo"},
      {{"-x"}, "unknown option -x"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--screenshot", ""}, "file name"},
      {{"--screenshot="}, "file name"},
  };
  for (const Case& c : wrong) {
    const auto parsed = parseDesktopOptions(c.args, FakeEnvironment{}.lookup());
    EXPECT_FALSE(parsed.options.has_value()) << c.args[0];
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.args[0] << ": " << parsed.error;
  }
  // Help also yields no options, but its error is empty; that is how a caller tells it from a
  // refused command line.
  const auto help = parseDesktopOptions({"--help"}, FakeEnvironment{}.lookup());
  EXPECT_FALSE(help.options.has_value());
  EXPECT_TRUE(help.error.empty());
}

TEST(DesktopOptionsTest, DataDirectoryFollowsTheXdgRules) {
  struct Case { std::map<std::string, std::string> env; std::string dir; };
  // XDG_DATA_HOME counts if it is an absolute path; a relative or empty value falls back to the
  // directory under HOME.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/zunbaro"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/zunbaro"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/zunbaro"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/zunbaro"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::defaultDataDir(FakeEnvironment{c.env}.lookup()), c.dir);
  }
  // With neither variable set there must still be some directory; which one is left open here.
  EXPECT_FALSE(desktop::defaultDataDir(FakeEnvironment{}.lookup()).empty());
}

TEST(DesktopOptionsTest, LanguageFromTheSystemLocale) {
  struct Case { std::map<std::string, std::string> env; int language; };
  // LC_ALL comes before LANG, and so does LC_MESSAGES; an empty variable is passed over. The
  // language code must match as a whole, so "ko" and "ko_KR" count but "kok_IN" does not.
  const Case cases[] = {
      {{{"LANG", "ko_KR.UTF-8"}}, 1},
      {{{"LANG", "ko"}}, 1},
      {{{"LANG", "en_US.UTF-8"}}, 0},
      {{{"LANG", "kok_IN"}}, 0},  // Konkani, not Korean
      {{{"LANG", "C"}}, 0},
      {{}, 0},
      {{{"LC_ALL", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, 1},  // LC_ALL wins
      {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, 0},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}, 1},             // empty means unset
      {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}}, 1},
  };
  for (const Case& c : cases) {
    // The label on a failure is the value of the first variable in name order. With LANG and
    // LC_ALL both set it shows LANG, even where LC_ALL decides.
    EXPECT_EQ(desktop::languageFromLocale(FakeEnvironment{c.env}.lookup()), c.language)
        << (c.env.empty() ? "(unset)" : c.env.begin()->second);
  }
}

}  // namespace
