// The flow between runs is one value: the record's operations read and write it, and a fresh
// RunFlow{} (what a reset assigns) forgets the chosen level, the continue point and the challenge.
#include "RecordFixture.h"

namespace record_test {
namespace {

using RunFlowValue = RecordTest;

void setEveryFlowValue() {
  UserOptions::setStage(12);
  UserOptions::setContinueValue(3.5f, 41, 9000);
  UserOptions::setIsOnChallenge(true);
}

void expectFreshFlow() {
  EXPECT_EQ(UserOptions::getStage(), -1);
  EXPECT_EQ(UserOptions::getContinueTime(), 0.f);
  EXPECT_EQ(UserOptions::getContinueIndex(), 0);
  EXPECT_EQ(UserOptions::getContinueScore(), 0);
  EXPECT_FALSE(UserOptions::isOnChallenge());
}

TEST_F(RunFlowValue, TheOperationsReadAndWriteTheOneValue) {
  setEveryFlowValue();
  const RunFlow flow = UserOptions::runFlow();
  EXPECT_EQ(flow.stage, 12);
  ASSERT_TRUE(flow.continuePoint.has_value());
  EXPECT_EQ(flow.continuePoint->time, 3.5f);
  EXPECT_EQ(flow.continuePoint->index, 41);
  EXPECT_EQ(flow.continuePoint->score, 9000);
  EXPECT_TRUE(flow.onChallenge);
  EXPECT_EQ(UserOptions::getContinueIndex(), 41);

  UserOptions::clearContinueValue();
  EXPECT_FALSE(UserOptions::runFlow().continuePoint.has_value());
  EXPECT_EQ(UserOptions::getContinueScore(), 0);
  EXPECT_EQ(UserOptions::getStage(), 12) << "clearing the continue point keeps the chosen level";
}

TEST_F(RunFlowValue, AFreshValueOrAResetForgetsItAll) {
  setEveryFlowValue();
  UserOptions::runFlow() = RunFlow{};
  expectFreshFlow();

  setEveryFlowValue();
  restart();
  expectFreshFlow();
}

}  // namespace
}  // namespace record_test
