// Coin-pack purchases: which pack a store report credits, and what the host is asked.
#include <sstream>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "host/PayResult.h"

namespace record_test {
namespace {

class CoinPurchase : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    PayResult::clearPendingPurchase();
  }
  void TearDown() override {
    PayResult::clearPendingPurchase();
    RecordTest::TearDown();
  }

  void givePurchaseMethod() {
    host_->registerMethod(HostCalls::kBrindoKast, HostCalls::kOnGooglePurchase.name,
                          HostCalls::kOnGooglePurchase.signature,
                          [](const std::vector<engine::host::Arg>&) {
                            return engine::host::CallResult{true, 0, {}};
                          });
  }

  // Runs "b<pack>" (a buy button), "r<result>" (a store report) and "open" (the coin shop is
  // built) in order; returns the gold gained.
  int run(const std::string& steps) {
    const int before = UserOptions::getGolds();
    std::istringstream words(steps);
    std::string step;
    while (words >> step) {
      if (step == "open")
        PayResult::clearPendingPurchase();
      else if (step[0] == 'b')
        PayResult::startPurchase(std::stoi(step.substr(1)));
      else if (step[0] == 'r')
        PayResult::onStoreReport(std::stoi(step.substr(1)));
    }
    return UserOptions::getGolds() - before;
  }
};

TEST_F(CoinPurchase, AReportCreditsThePackLastStartedOnlyOnSuccess) {
  givePurchaseMethod();
  struct Case {
    const char* steps;
    int gained;
  } cases[] = {
      {"b0 r0", 1000},
      {"b0 r0 r0", 1000},     // a repeated success report pays nothing more
      {"b0 r0 b0 r0", 2000},  // a second purchase of the same pack pays again
      {"b1 r0", 3500},
      {"b2 r0", 7000},
      {"b3 r0", 15000},
      {"b4 r1", 0},
      {"b4 r1 r0", 35000},
      {"b4 r-1 r2", 0},     // every result but 0 is a failure
      {"b2 b4 r0", 35000},  // the last button wins
      {"r0", 0},            // nothing started since the coin shop was built
      {"b3 open r0", 0},
      {"b7 r0", 0},  // not a coin pack
  };
  for (const Case& c : cases) {
    PayResult::clearPendingPurchase();
    EXPECT_EQ(run(c.steps), c.gained) << c.steps;
  }
}

TEST_F(CoinPurchase, StartingAsksTheStoreForThePackAndChangesNoGold) {
  givePurchaseMethod();
  EXPECT_EQ(run("b3"), 0);
  const auto calls = host_->callsTo(HostCalls::kOnGooglePurchase.name);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].classPath, HostCalls::kBrindoKast);
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(std::get<int>(calls[0].args[0]), 3);
  EXPECT_EQ(PayResult::pendingPurchase(), 3);
}

// A host without a store still leaves the pack pending, so a late report credits it.
TEST_F(CoinPurchase, AHostWithoutTheStoreMethodStillLeavesThePackPending) {
  EXPECT_EQ(run("b1"), 0);
  EXPECT_EQ(PayResult::pendingPurchase(), 1);
  EXPECT_EQ(run("r0"), 3500);
}

TEST_F(CoinPurchase, ACreditSavesTheRecordAndSendsTheHostItsCopy) {
  givePurchaseMethod();
  giveHostRecordMethods();
  record();
  run("b0 r0");
  ASSERT_EQ(savedCopies_.size(), 1u);
  EXPECT_EQ(savedCopies_[0].rfind("30;2000;", 0), 0u) << savedCopies_[0];
  EXPECT_EQ(store().getIntegerForKey("golds"), 2000);
  run("b0 r1");
  EXPECT_EQ(savedCopies_.size(), 1u);  // a failure saves nothing
}

}  // namespace
}  // namespace record_test
