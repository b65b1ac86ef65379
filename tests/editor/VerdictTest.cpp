// The verdict: the bot's answer on a level that can be won, one that leaves a sun, and one that
// cannot be won, with where it fails and the path it took.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "tools/editor/Verdict.h"

using namespace editor;

namespace {

const std::string kRepo = ZB_SOURCE_DIR;

VerdictSetup setup(int level) {
  VerdictSetup s;
  s.assets = kRepo + "/assets";
  s.prover = ZB_EDIT_VERDICT;
  s.compiler = kRepo + "/tools/levels/compile_levels.py";
  s.level = level;
  return s;
}

const char* kShort =
    "speed 3\n"
    "-3     Grass      -1      14\n"
    "+5     Sun        ^+0.1\n"
    ">1     Grass      =       8\n"
    "+3     Sun        ^+0.9\n"
    ">1     Grass      =       8\n"
    "+3     Sun        ^+1\n"
    ">1     Grass      =       10\n"
    "+6     Goal       ^\n";

}  // namespace

TEST(EditorVerdict, AWinnableLevelIsWonWithItsSunsAndAKeptReplay) {
  Verdict verdict(setup(0));
  verdict.submit(1, kShort);
  VerdictState s = verdict.waitFor(1);
  ASSERT_TRUE(s.compiled) << s.compileError;
  EXPECT_TRUE(s.won);
  EXPECT_EQ(s.sunsOffered, 3);
  EXPECT_EQ(s.headline(3), "won with 3 suns");
  EXPECT_FALSE(s.path.empty());
  EXPECT_TRUE(engine::fileExists(s.replay));
}

TEST(EditorVerdict, ASunOutOfReachIsNamedWhereItIs) {
  std::string text = kShort;
  text.replace(text.find("^+1\n"), 4, "^+4\n");  // the third sun, far above any jump
  Verdict verdict(setup(0));
  verdict.submit(1, text);
  VerdictState s = verdict.waitFor(1);
  ASSERT_TRUE(s.won);
  ASSERT_EQ(s.missedSuns.size(), 1u);
  // Its platform starts 1 m after 7.8 m + 8 m...: the sun stands 3 m into it.
  EXPECT_EQ(s.headline(3).rfind("won, suns missed: at ", 0), 0u) << s.headline(3);
}

TEST(EditorVerdict, AGapTooWideIsNotWinnableAndSaysWhere) {
  std::string text = kShort;
  text.replace(text.find(">1     Grass      =       8\n+3     Sun        ^+0.9"), 2, ">9");
  Verdict verdict(setup(0));
  verdict.submit(1, text);
  VerdictState s = verdict.waitFor(1);
  ASSERT_TRUE(s.compiled);
  EXPECT_FALSE(s.won);
  // The strip ends at 11 m, 3.7 s into the level; the player falls there.
  EXPECT_GT(s.failTime, 3.0f);
  EXPECT_LT(s.failTime, 6.0f);
  EXPECT_EQ(s.headline(3).rfind("not winnable: the first failure at ", 0), 0u);
  EXPECT_FALSE(s.path.empty());
}

TEST(EditorVerdict, ASourceTheCompilerRejectsIsNotProven) {
  Verdict verdict(setup(0));
  verdict.submit(1, "speed 3\n+1 Sun 0\n");
  VerdictState s = verdict.waitFor(1);
  EXPECT_FALSE(s.compiled);
  EXPECT_EQ(s.headline(3), "not compiled: line 2: '+' needs a platform before it");
}

// A newer change wins: the answer given is for the last text handed in.
TEST(EditorVerdict, ANewerChangeStopsTheOldVerdict) {
  Verdict verdict(setup(0));
  verdict.submit(1, kShort);
  verdict.submit(2, "speed 3\n+1 Sun 0\n");
  VerdictState s = verdict.waitFor(2);
  EXPECT_EQ(s.revision, 2u);
  EXPECT_FALSE(s.compiled);
}

// The checker's findings come with the verdict: a breaking platform without its delay.
TEST(EditorVerdict, TheCheckersFindingsComeWithIt) {
  std::string text = kShort;
  text.replace(text.find(">1     Grass      =       10"), 27, ">1     Plank      =");
  Verdict verdict(setup(0));
  verdict.submit(1, text);
  VerdictState s = verdict.waitFor(1);
  ASSERT_TRUE(s.compiled);
  ASSERT_EQ(s.findings.size(), 1u);
  EXPECT_NE(s.findings[0].find("(Plank): params '' must be one number (the break delay)"),
            std::string::npos)
      << s.findings[0];
}

// The challenge file, list by list on the course model: each list from a fresh start must be
// survivable without a hit; the first that is not is named, with where its run fails.
namespace {

std::string challengeText(int walls) {
  std::string text = "list 0\nspeed 3\n+3 Sun ^+1\n+8 Sun ^+1\n+14 Sun ^+0.5\n\nlist 1\nspeed 3\n";
  // A wall of thistles from the ground up past any jump, every 5 m.
  char line[48];
  for (int w = 0; w < walls; ++w)
    for (int k = 0; k < 12; ++k) {
      std::snprintf(line, sizeof line, "%d Thistle %.1f\n", 4 + 5 * w, -1.2 + 0.5 * k);
      text += line;
    }
  if (walls == 0) text += "+6 Sun ^+1\n";
  return text;
}

}  // namespace

TEST(EditorVerdict, TheChallengeListsAreJudgedOneByOne) {
  struct Case {
    int walls;
    std::string headline;  // its start
    bool secondPasses, secondSurvives;
  } cases[] = {
      {0, "every list survivable (2)", true, true},
      {1, "list 1 survived only with 1 hit, the first at ", false, true},
      {4, "list 1 not survivable: the first failure at ", false, false},
  };
  auto s = setup(0);
  s.challenge = true;
  Verdict verdict(s);
  uint64_t revision = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walls);
    verdict.submit(++revision, challengeText(c.walls));
    VerdictState v = verdict.waitFor(revision);
    ASSERT_TRUE(v.compiled) << v.compileError;
    ASSERT_EQ(v.lists.size(), 2u);
    EXPECT_TRUE(v.lists[0].passed());
    EXPECT_FALSE(v.lists[0].path.empty());
    EXPECT_EQ(v.lists[1].passed(), c.secondPasses);
    EXPECT_EQ(v.lists[1].survived, c.secondSurvives);
    EXPECT_EQ(v.headline(3).rfind(c.headline, 0), 0u) << v.headline(3);
    if (!c.secondSurvives) {
      // It dies at one of the later walls, after the first (1.3 s) and before the last (6.3 s).
      EXPECT_GT(v.lists[1].seconds, 1.3f);
      EXPECT_LT(v.lists[1].seconds, 6.5f);
    }
    if (c.secondSurvives && !c.secondPasses) {
      EXPECT_GT(v.lists[1].firstHit, 0.5f);
    }
  }
  // A list the compiler rejects is no verdict at all.
  verdict.submit(++revision, "list 0\nspeed 3\n\nlist 2\nspeed 3\n+1 Sun ^\n");
  EXPECT_FALSE(verdict.waitFor(revision).compiled);
}
