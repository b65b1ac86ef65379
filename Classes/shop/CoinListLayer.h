// CoinListLayer: the scrolling list of the five coin packs in the coin shop.
//
// A buy button makes its pack the pending purchase and asks the host's store to buy it; the
// store's report later credits the pack through finishPayment(), whether or not the player is
// still in the coin shop. The purchase itself lives in PayResult; the list is its face.
#pragma once

#include "shop/ShopListLayer.h"

class CoinListLayer : public ShopListLayer {
 public:
  static constexpr int kGoldLabelTag = 200;
  static constexpr int kCoinIconTag = 201;
  static constexpr int kPriceLabelTag = 202;

  // A new list, built; null only when the scroll view cannot be set up.
  static engine::Ptr<CoinListLayer> create();
  bool init();

  void addItems();
  // A buy button: its tag is the pack index.
  void onPurchase(engine::Ref* sender);
  // The store's outcome for the pending pack: a success credits its gold once.
  static void finishPayment(bool success);
};
