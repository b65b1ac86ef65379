// Frame pacing: whole fixed steps at the director's interval, whatever the display does.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/FramePacer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::FramePacer;

constexpr double kInterval = 1.0 / 60.0;

// Feeds `seconds` of wall time in ticks of `tick` and counts the steps.
int stepsOver(FramePacer& pacer, double seconds, double tick) {
  int steps = 0;
  for (double t = 0; t < seconds - 1e-9; t += tick) steps += pacer.advance(tick);
  return steps;
}

TEST(FramePacerTest, SixtyStepsASecondOnAnyRefreshRate) {
  for (const double refresh : {30.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
    FramePacer pacer(kInterval);
    const int steps = stepsOver(pacer, 10.0, 1.0 / refresh);
    EXPECT_NEAR(steps, 600, 1) << refresh << " Hz";
  }
}

TEST(FramePacerTest, ASlowFrameCatchesUpAndAStallIsDropped) {
  FramePacer pacer(kInterval);
  EXPECT_EQ(pacer.advance(3 * kInterval), 3);
  EXPECT_EQ(pacer.advance(10.0), FramePacer::kMaxCatchUpSteps) << "a stall does not replay seconds";
  EXPECT_EQ(pacer.advance(kInterval), 1) << "and leaves no backlog behind";
}

TEST(FramePacerTest, TimeUntilNextStepCountsDown) {
  FramePacer pacer(kInterval);
  EXPECT_DOUBLE_EQ(pacer.timeUntilNextStep(), kInterval);
  EXPECT_EQ(pacer.advance(kInterval * 0.25), 0);
  EXPECT_NEAR(pacer.timeUntilNextStep(), kInterval * 0.75, 1e-9);
  EXPECT_EQ(pacer.advance(kInterval * 0.75), 1);
  EXPECT_EQ(pacer.advance(-1.0), 0) << "a clock going backwards adds nothing";
}

TEST(FramePacerTest, FollowsAChangedInterval) {
  FramePacer pacer(kInterval);
  pacer.setInterval(1.0 / 30.0);
  EXPECT_NEAR(stepsOver(pacer, 2.0, 1.0 / 120.0), 60, 1);
}

}  // namespace

// Through the director, as the hosts drive it: a per-frame counter and the dt each frame sees are
// the same on a 60, 90 or 120 Hz display.
TEST(FramePacerTest, TheDirectorStepsWholeFramesAtAnyDisplayRate) {
  auto* director = engine::Director::getInstance();
  for (const double refresh : {60.0, 90.0, 120.0}) {
    director->reset();
    auto scene = engine::Scene::create();
    int frames = 0;
    float longest = 0;
    scene->schedule(
        [&](float dt) {
          ++frames;
          longest = std::max(longest, dt);
        },
        "count");
    director->runWithScene(scene);
    for (int i = 0; i < static_cast<int>(refresh * 2); ++i) director->advanceBy(1.0 / refresh);
    EXPECT_EQ(frames, 120) << refresh << " Hz";
    EXPECT_FLOAT_EQ(longest, static_cast<float>(kInterval)) << refresh << " Hz";
  }
  director->reset();
}
