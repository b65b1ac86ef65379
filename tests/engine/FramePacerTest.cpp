// Frame pacing: whole fixed steps at the director's interval, whatever the display does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

// Host time from outside (a clock jump, a float from the Java side) that is not a sane elapsed
// time: nothing for no time or negative time, the catch-up frames for a stall of any size, and
// the pacer steps normally afterwards.
struct OddStep {
  const char* name;
  double seconds;
  int steps;
};
const OddStep kOddSteps[] = {
    {"+inf", std::numeric_limits<double>::infinity(), FramePacer::kMaxCatchUpSteps},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    {"-1 s", -1.0, 0},
    {"-inf", -std::numeric_limits<double>::infinity(), 0},
    {"ten hours", 3.6e7, FramePacer::kMaxCatchUpSteps},
    {"the largest double", std::numeric_limits<double>::max(), FramePacer::kMaxCatchUpSteps},
};

TEST(FramePacerTest, OddHostTimesAreClampedAndThePacerGoesOn) {
  for (const OddStep& odd : kOddSteps) {
    SCOPED_TRACE(odd.name);
    FramePacer pacer(kInterval);
    EXPECT_EQ(pacer.advance(kInterval * 0.5), 0);
    EXPECT_EQ(pacer.advance(odd.seconds), odd.steps);
    EXPECT_TRUE(std::isfinite(pacer.timeUntilNextStep()));
    EXPECT_NEAR(stepsOver(pacer, 1.0, kInterval), 60, 1) << "and steps normally afterwards";
  }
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

// The same times through the director's own entry (the JVM host's nativeStepFrame).
TEST(FramePacerTest, TheDirectorTakesOddHostTimesAndStepsOn) {
  auto* director = engine::Director::getInstance();
  for (const OddStep& odd : kOddSteps) {
    SCOPED_TRACE(odd.name);
    director->reset();
    director->runWithScene(engine::Scene::create());
    EXPECT_EQ(director->advanceBy(odd.seconds), odd.steps);
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += director->advanceBy(kInterval);
    EXPECT_NEAR(steps, 60, 1);
  }
  director->reset();
}
