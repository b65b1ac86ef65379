// The level runner: the same run for the same input, and arguments it refuses.
#include <gtest/gtest.h>

#include "app/LevelRunner.h"

namespace {

std::vector<float> everyFewTenths(int count) {
  std::vector<float> touches;
  for (int i = 0; i < count; ++i) touches.push_back(0.5f + 0.7f * i);
  return touches;
}

TEST(LevelRunner, TheSameInputPlaysTheSameRun) {
  LevelRunOptions options;
  options.level = 0;
  options.touches = everyFewTenths(60);
  const std::string first = LevelRunner::run(options).toJson();
  EXPECT_EQ(LevelRunner::run(options).toJson(), first);
  options.touches.clear();
  const LevelRunResult idle = LevelRunner::run(options);
  EXPECT_NE(idle.toJson(), first);
  EXPECT_FALSE(idle.won);
  EXPECT_EQ(idle.result, LevelRunResult::kLost);  // without a jump the player walks off the end
  EXPECT_EQ(idle.frames, LevelRunner::run(options).frames);
}

TEST(LevelRunner, AChallengeRunRepeatsForItsSeed) {
  LevelRunOptions options;
  options.challenge = true;
  options.seed = 42;
  options.touches = everyFewTenths(40);
  const std::string first = LevelRunner::run(options).toJson();
  EXPECT_EQ(LevelRunner::run(options).toJson(), first);
}

TEST(LevelRunner, ReportsOneJsonLine) {
  LevelRunResult result;
  result.won = true;
  result.result = 2;
  result.score = 12345;
  result.suns = 3;
  result.hearts = 1;
  result.hits = 0;
  result.elapsed = 41.25f;
  result.frames = 2556;
  EXPECT_EQ(result.toJson(),
            "{\"won\":true,\"result\":2,\"score\":12345,\"suns\":3,\"hearts\":1,\"hits\":0,"
            "\"elapsed\":41.250,\"frames\":2556}");
}

TEST(LevelRunnerArguments, AcceptsTheDocumentedForms) {
  LevelRunOptions options;
  std::string error;
  ASSERT_TRUE(LevelRunner::parseArguments(
      {"31", "--challenge", "--seed", "9", "--touches", "0.5,0.5,2", "--max-seconds", "30"},
      options, error))
      << error;
  EXPECT_EQ(options.level, 31);
  EXPECT_TRUE(options.challenge);
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.touches, (std::vector<float>{0.5f, 0.5f, 2.0f}));
  EXPECT_FLOAT_EQ(options.maxSeconds, 30);
}

TEST(LevelRunnerArguments, RefusesWhatItCannotRun) {
  const std::vector<std::vector<std::string>> bad = {
      {},                           // no level
      {"32"},                       // past the last level
      {"-1"},                       // before the first
      {"abc"},                      // not a number
      {"3.5"},                      // not a whole number
      {"0", "--touches", "1,0.5"},  // out of order
      {"0", "--touches", "1,x"},    // not a number
      {"0", "--touches", "-1"},     // before the level's start
      {"0", "--touches", "1,,2"},   // an empty time
      {"0", "--seed", "-3"},        // negative seed
      {"0", "--seed"},              // missing value
      {"0", "--fast"},              // unknown option
      {"0", "1"},                   // a second level
      {"0", "--max-seconds", "0"},  // no time at all
  };
  for (const auto& args : bad) {
    LevelRunOptions options;
    std::string error;
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(LevelRunner::parseArguments(args, options, error)) << joined;
    EXPECT_FALSE(error.empty()) << joined;
    EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
  }
}

}  // namespace
