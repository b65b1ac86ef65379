#include "host/PayResult.h"

#include "engine/base/Log.h"
#include "host/HostCalls.h"
#include "record/UserOptions.h"

namespace {

constexpr int kPackGold[PayResult::kPackCount] = {1000, 3500, 7000, 15000, 35000};

int gPending = PayResult::kNoPurchase;

}  // namespace

int PayResult::goldOfPack(int pack) { return pack >= 0 && pack < kPackCount ? kPackGold[pack] : 0; }

int PayResult::pendingPurchase() { return gPending; }

void PayResult::clearPendingPurchase() { gPending = kNoPurchase; }

void PayResult::startPurchase(int pack) {
  gPending = pack;
  HostCalls::callVoid(HostCalls::kOnGooglePurchase, {pack});
}

void PayResult::finishPayment(bool success) {
  if (success && gPending == kNoPurchase) {
    engine::logWarning("PayResult", "a purchase success arrived with no purchase pending; dropped");
    return;
  }
  if (!success) {
    engine::logDebug("PayResult", "purchase of pack %d failed: nothing credited", gPending);
    return;
  }
  const int gold = goldOfPack(gPending);
  if (gold == 0) {
    engine::logWarning("PayResult", "pending pack %d is not a coin pack", gPending);
    return;
  }
  engine::logDebug("PayResult", "pack %d: +%d gold", gPending, gold);
  // Cleared before the credit: the store may repeat a success report, and one purchase pays once.
  gPending = kNoPurchase;
  UserOptions::updateGolds(gold);
}

void PayResult::onStoreReport(int result) { finishPayment(result == 0); }
