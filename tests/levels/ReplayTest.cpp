// Replays: every committed winning run plays back to the outcome it was recorded with, and a
// broken replay file is refused with one line saying what is wrong.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/GameLayer.h"
#include "gameplay/LevelReplay.h"
#include "gameplay/LevelReplayDriver.h"
#include "gameplay/LevelRunner.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"

namespace {

const std::string kReplays = std::string(ZB_SOURCE_DIR) + "/assets-src/levels/replays";

// The outcome of a run as the level runner's JSON line gives it: how it ended and what the player
// took. Score and clock figures are left out on purpose: a change to the score rules is not a
// different run.
std::string outcomeOf(const std::string& jsonLine) {
  Json::Value v;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(jsonLine.data(), jsonLine.data() + jsonLine.size(), &v, &errors)) {
    return "unreadable: " + jsonLine;
  }
  return "won " + v["won"].asString() + ", result " + v["result"].asString() + ", suns " +
         v["suns"].asString() + ", hearts " + v["hearts"].asString() + ", hits " +
         v["hits"].asString();
}

TEST(Replay, EveryCommittedReplayPlaysBackToItsOutcome) {
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kReplays)) {
    if (entry.path().extension() != ".replay") continue;
    LevelRunOptions run;
    std::string error, expect;
    ASSERT_TRUE(LevelReplay::read(entry.path().string(), run, error, &expect)) << error;
    ASSERT_FALSE(expect.empty()) << entry.path();
    const LevelRunResult result = LevelRunner::run(run);
    EXPECT_EQ(outcomeOf(result.toJson()), outcomeOf(expect))
        << entry.path() << " (a gameplay change? re-prove with zb_level_bot --replays DIR)";
    if (run.challenge) {
      EXPECT_GE(result.elapsed, 120.0f) << "the challenge replay must survive two minutes";
    } else {
      EXPECT_TRUE(result.won) << entry.path();
      EXPECT_EQ(result.suns, 3) << entry.path();
    }
    ++played;
  }
  EXPECT_EQ(played, 32 + 1 + 1);  // every level, the last level's second ending, the challenge
}

TEST(Replay, RecordedRunOfAPersonPlaysBackTheSame) {
  // Someone plays level 1-1 touching when the bot's winning run does; the recorder writes down
  // the touches that made a jump, and the level runner plays that file back to the same end.
  LevelRunOptions bot;
  std::string error, expect;
  ASSERT_TRUE(LevelReplay::read(kReplays + "/Level1_01.replay", bot, error, &expect)) << error;
  engine::TempDirectory dir;
  const std::string file = dir.path() + "/run.replay";
  {
    engine::Harness harness;
    LevelRunOptions live = bot;
    live.touches.clear();
    LevelRun run(harness, live);
    ASSERT_TRUE(run.prepare());
    ReplayRecorder recorder(file);
    size_t next = 0;
    while (run.step()) {
      recorder.afterFrame();
      GameLayer* layer = run.layer();
      while (layer && next < bot.touches.size() && bot.touches[next] <= layer->getElapsed()) {
        recorder.beforeTouch();
        run.touch();
        recorder.afterTouch();
        ++next;
      }
    }
    recorder.afterFrame();
    EXPECT_EQ(recorder.runsWritten(), 1);
    Player::resetForTests();
    GameLayer::resetStatics();
    UserOptions::resetForTests();
  }
  ParseUtils::setClock(nullptr);
  LevelRunOptions recorded;
  ASSERT_TRUE(LevelReplay::read(file, recorded, error)) << error;
  EXPECT_EQ(recorded.level, 0);
  EXPECT_EQ(recorded.touches.size(), bot.touches.size());
  EXPECT_EQ(LevelRunner::run(recorded).toJson(), LevelRunner::run(bot).toJson());
}

TEST(Replay, TextRoundTrips) {
  LevelRunOptions run;
  run.level = 31;
  run.challenge = false;
  run.seed = 7;
  run.touches = {0.5083f, 0.75f, 12.25f};
  LevelRunOptions back;
  std::string error, expect;
  ASSERT_TRUE(
      LevelReplay::fromText(LevelReplay::toText(run, "{\"won\":true}"), back, error, &expect))
      << error;
  EXPECT_EQ(back.level, 31);
  EXPECT_EQ(back.seed, 7u);
  EXPECT_EQ(back.touches, run.touches);
  EXPECT_EQ(expect, "{\"won\":true}");
}

TEST(Replay, BrokenFilesAreRefusedWithTheReason) {
  const std::string head = "zunbaro replay 1\n";
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "not a replay"},
      {"level 3\nend\n", "not a replay"},
      {head + "level 3\nseed 1\ntouches 1,2", "truncated (no \"end\" line)"},
      {head + "level 32\ntouches 1\nend\n", "unknown level \"32\""},
      {head + "level x\ntouches 1\nend\n", "unknown level \"x\""},
      {head + "level 3\ntouches 1,0.5\nend\n", "touch times out of order"},
      {head + "level 3\ntouches 1,soon\nend\n", "touch time \"soon\" is not a number"},
      {head + "level 3\nseed -1\ntouches 1\nend\n", "seed \"-1\""},
      {head + "touches 1\nend\n", "no level line"},
      {head + "level 3\nend\n", "no touches line"},
      {head + "level 3\ntouches 1\nend\nlevel 4\n", "text after the \"end\" line"},
  };
  for (const auto& c : cases) {
    LevelRunOptions run;
    std::string error;
    EXPECT_FALSE(LevelReplay::fromText(c.text, run, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error << " / wanted: " << c.reason;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  LevelRunOptions run;
  std::string error;
  EXPECT_FALSE(LevelReplay::read(kReplays + "/no-such.replay", run, error));
  EXPECT_EQ(error, kReplays + "/no-such.replay: cannot be read");
}

}  // namespace
