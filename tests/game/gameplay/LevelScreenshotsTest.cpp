// Pictures of the level scene for checking its layout by eye: a level of each stage at its start
// and in mid-run, the revive replay with its count-down, a dark level with and without the torch,
// and a challenge run on the rainbow ground, in both languages. Written only when ZB_LEVEL_SHOTS
// names a directory, and only when the headless renderer draws pixels.
#include <cstdlib>
#include <filesystem>

#include "LevelSceneFixture.h"
#include "host/HostCalls.h"

namespace {

class LevelScreenshots : public LevelSceneTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("ZB_LEVEL_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set ZB_LEVEL_SHOTS to a directory to write the pictures";
    dir_ = dir;
    std::filesystem::create_directories(dir_);
  }

  // A fresh harness with pixels in the language of the test.
  bool start(int level, bool challenge = false, const std::string& fixture = {},
             engine::Size window = {800, 480}) {
    makeHarness(window, fixture, true);
    if (!harness_->hasPixels()) return false;
    const int language = GetParam();
    harness_->host().registerMethod(HostCalls::kBrindoKast, "getLocalization", "()I",
                                    [language](const auto&) {
                                      engine::host::CallResult r;
                                      r.intValue = language;
                                      return r;
                                    });
    return open(level, challenge, 3);
  }
  // Frames with a touch every 0.6 s of level time until the level clock reads `seconds`.
  void playUntil(float seconds) {
    float nextTouch = 0.5f;
    for (int guard = 0; guard < 20000 && layer()->getElapsed() < seconds; ++guard) {
      if (layer()->hasRunEnded()) break;
      if (layer()->getElapsed() >= nextTouch) {
        tap();
        nextTouch += 0.6f;
      }
      frames(1);
    }
  }
  void shoot(const std::string& name) {
    frames(1);
    const std::string file = dir_ + "/level_" + name + (GetParam() == 1 ? "_kr" : "_en") + ".png";
    EXPECT_TRUE(harness_->screenshot(file)) << file;
  }
  std::string dir_;
};

TEST_P(LevelScreenshots, EachStageAtItsStartAndInMidRun) {
  for (int stage = 0; stage < 4; ++stage) {
    if (!start(stage * 8)) GTEST_SKIP() << "no headless renderer here";
    frames(30);
    shoot("stage" + std::to_string(stage + 1) + "_start");
    playUntil(4.0f);
    shoot("stage" + std::to_string(stage + 1) + "_midrun");
  }
  ASSERT_TRUE(start(0, false, {}, {480, 320}));
  playUntil(3.0f);
  shoot("stage1_midrun_480x320");
}

TEST_P(LevelScreenshots, TheReviveReplayAndItsCountDown) {
  if (!start(0)) GTEST_SKIP() << "no headless renderer here";
  UserOptions::setContinueValue(7.0f, 0, 0);
  untilPlayable();
  frames(20);
  shoot("revive_fast");
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() >= 5.5f; }));
  shoot("revive_countdown");
}

TEST_P(LevelScreenshots, DarkAndTorchlit) {
  if (!start(13)) GTEST_SKIP() << "no headless renderer here";  // a shipped dark level
  untilPlayable();
  frames(30);
  shoot("dark");
  ASSERT_TRUE(start(3, false, "dark"));  // the fixture's torch comes at 1 s
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() >= 1.5f; }));
  shoot("dark_torch");
}

TEST_P(LevelScreenshots, AChallengeRunOnTheRainbow) {
  if (!start(0, true)) GTEST_SKIP() << "no headless renderer here";
  playUntil(5.0f);
  shoot("challenge");
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelScreenshots, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "kr" : "en"; });

}  // namespace
