/*
 * Turns the store's later report on a coin pack into gold. startPurchase and finishPayment meet
 * only in the pending pack kept in GameState: one writes it, the other looks up its gold, clears
 * it and credits. With pack 2 pending, a success adds 7000; a repeated one finds kNoPurchase and
 * is dropped.
 */
#include "host/PayResult.h"

#include "engine/base/Log.h"
#include "host/HostCalls.h"
#include "record/UserOptions.h"
#include "shell/GameState.h"

namespace {

constexpr int kPackGold[PayResult::kPackCount] = {1000, 3500, 7000, 15000, 35000};

// Returns a reference, so assigning through it changes the shared state itself.
int& pending() { return GameState::current().pendingPurchase; }

}  // namespace

int PayResult::goldOfPack(int pack) { return pack >= 0 && pack < kPackCount ? kPackGold[pack] : 0; }

int PayResult::pendingPurchase() { return pending(); }

void PayResult::clearPendingPurchase() { pending() = kNoPurchase; }

void PayResult::startPurchase(int pack) {
  // Set before the host is called, so a report that comes back at once already finds its pack.
  pending() = pack;
  HostCalls::callVoid(HostCalls::kOnGooglePurchase, {pack});
}

void PayResult::finishPayment(bool success) {
  if (success && pending() == kNoPurchase) {
    engine::logWarning("PayResult", "a purchase success arrived with no purchase pending; dropped");
    return;
  }
  if (!success) {
    engine::logDebug("PayResult", "purchase of pack %d failed: nothing credited", pending());
    return;
  }
  const int gold = goldOfPack(pending());
  if (gold == 0) {
    engine::logWarning("PayResult", "pending pack %d is not a coin pack", pending());
    return;
  }
  engine::logDebug("PayResult", "pack %d: +%d gold", pending(), gold);
  // Cleared before the credit: the store may repeat a success report, and one purchase pays once.
  pending() = kNoPurchase;
  UserOptions::updateGolds(gold);
}

void PayResult::onStoreReport(int result) { finishPayment(result == 0); }
