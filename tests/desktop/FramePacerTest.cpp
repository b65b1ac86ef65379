// Frame pacing: whole fixed steps at the director's interval, whatever the display does.
#include "desktop/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

// One fixed step lasts a sixtieth of a second, so advancing by kInterval should give exactly one
// step.
constexpr double kInterval = 1.0 / 60.0;

// Feeds `seconds` of wall time in ticks of `tick` and counts the steps.
int stepsOver(FramePacer& pacer, double seconds, double tick) {
  int steps = 0;
  // Repeated addition leaves t a hair off the true sum. Without the 1e-9 slack, ten seconds at 60
  // Hz could run a 601st tick.
  for (double t = 0; t < seconds - 1e-9; t += tick) steps += pacer.advance(tick);
  return steps;
}

TEST(FramePacerTest, SixtyStepsASecondOnAnyRefreshRate) {
  for (const double refresh : {30.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
    FramePacer pacer(kInterval);
    const int steps = stepsOver(pacer, 10.0, 1.0 / refresh);
    // One step either way is allowed because rounding can leave the last step just short of due.
    EXPECT_NEAR(steps, 600, 1) << refresh << " Hz";
  }
}

TEST(FramePacerTest, ASlowFrameCatchesUpAndAStallIsDropped) {
  FramePacer pacer(kInterval);
  EXPECT_EQ(pacer.advance(3 * kInterval), 3);
  // Ten seconds hold 600 intervals, yet the call returns only the cap. The next line would return
  // more than 1 if the rest were carried over.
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
  // Two seconds at 30 steps a second make 60 steps, fed as ticks of a quarter step each.
  EXPECT_NEAR(stepsOver(pacer, 2.0, 1.0 / 120.0), 60, 1);
}

}  // namespace
