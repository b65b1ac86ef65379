// GoodsListLayer: the scrolling list of goods that gold buys in the two goods shops.
//
// One bar per kind of goods: the pass ("BYPASS") at the top, then hearts, the three items and
// the two upgrades. A buy button checks the gold, changes the record and refreshes its own bar;
// gold that does not cover the price opens the coin shop instead. A goods picture opens a
// description popup over the whole scene.
//
// Goods are named by their index throughout: the record's item number, the bar's tag and the tag
// of its buttons (single / one day / upgrade = index, pack of ten / one week = index + 100,
// picture = index + 200). The list expects its parent, the shop scene's layer, to hold the
// scene's menu (tag 1000), the gold widget (1) and the heart counter (1001), and to hold the list
// itself as 1002: the popup switches them all off while it is open.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "shop/ShopListLayer.h"

class GoodsListLayer : public ShopListLayer {
 public:
  static constexpr int kHearts = 0;
  static constexpr int kJumpUpgrade = 4;
  static constexpr int kHeartUpgrade = 5;
  static constexpr int kPass = 10;
  static constexpr int kGoodsCount = 6;  // indices 0..5; the pass is apart
  static constexpr int kMaxLevel = 3;

  static constexpr int kPackTagOffset = 100;
  static constexpr int kPictureTagOffset = 200;
  // Labels inside a bar.
  static constexpr int kStockLabelOffset = 100;  // + goods index (the pass: remaining time)
  static constexpr int kNextLevelTag = 200;
  static constexpr int kUpgradeCoinTag = 201;
  static constexpr int kUpgradePriceTag = 202;

  // The children of the scene layer the list and its popup work with.
  static constexpr int kSceneMenuTag = 1000;
  static constexpr int kGoldBarTag = 1;
  static constexpr int kGameCoinTag = 1001;
  static constexpr int kListTag = 1002;
  static constexpr int kPopupTag = 800;
  static constexpr int kPopupZOrder = 200;
  static constexpr int kPopupMenuTag = 1;

  static constexpr int kPassDayPrice = 450;
  static constexpr int kPassWeekPrice = 1400;

  // A new list, built; null only when the scroll view cannot be set up.
  static engine::Ptr<GoodsListLayer> create();
  bool init();

  void addItems();
  void purchaseItem(engine::Ref* sender);
  void popupDescription(engine::Ref* sender);
  void hideDescription(engine::Ref* sender);

  // The price of a purchase at the current level (upgrades) — what a buy button would take.
  static int priceOf(int goodsIndex, bool pack);
  // The description picture's file for a goods number, from the localized name format.
  static std::string descriptionPicture(int goodsNumber);
  // A localized name format with its one number placeholder ("%d") filled in.
  static std::string fillNumberPlaceholder(const std::string& format, int number);

  // Switches the shop scene's buttons, its two widgets and the goods list off (false) or on
  // again (true): what a popup or the start of a level does to the screen beneath.
  static void setSceneActive(engine::Node* sceneLayer, bool active);

  void onExit() override;
  void update(float dt) override;

 private:
  void addPassBar();
  void addGoodsBar(int index);
  void addUpgradeParts(engine::Node* bar, int index, const engine::Vec2& barPosition);
  void addPictureButton(int index, const engine::Vec2& barPosition);
  void refreshBar(int index, engine::Node* pressed);
  engine::Node* bar(int index) const;
};
