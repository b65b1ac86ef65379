// PayResult: the coin-pack purchase as the game sees it.
//
// A buy button records which pack is being bought and asks the host's store to run the
// purchase; the store's outcome arrives later through the pay entry, and a success credits the
// gold of the pack last started. The game never checks the money side: it trusts the report.
//
// The pending pack is one process-wide value, not a member of any screen, so a report that
// arrives after the player left the coin shop still credits it. A failure leaves it pending, so
// a later success still credits it; a success credits it once and clears it, so a store that
// reports the same success twice does not pay out twice. Starting another purchase replaces it;
// leaving and opening the coin shop again does not, so money paid is never lost to a late report.
#pragma once

class PayResult {
 public:
  PayResult() = delete;

  static constexpr int kNoPurchase = -1;
  static constexpr int kPackCount = 5;

  // The gold pack 0..4 credits; 0 for any other index.
  static int goldOfPack(int pack);

  // The pack whose purchase was last started, or kNoPurchase.
  static int pendingPurchase();
  // Forgets the pending pack (a fresh game).
  static void clearPendingPurchase();

  // What a buy button does after its click sound: the pack becomes pending and the host's
  // store is asked to buy it. Gold does not change here.
  static void startPurchase(int pack);

  // Credits the pending pack's gold when `success` (which saves the record) and clears the
  // pending pack; a failure, or a report with nothing pending, changes nothing.
  static void finishPayment(bool success);

  // The store's report: 0 is the good outcome, anything else a failure.
  static void onStoreReport(int result);
};
