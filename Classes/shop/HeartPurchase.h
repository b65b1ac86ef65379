// HeartPurchase: what the buttons that spend a heart do when none is left.
//
// The shop before a level and the level scene both ask "is a heart left?" before they start a
// level. With none, the shortfall dialog opens over the asking screen: it offers to start the
// level at once for 100 gold instead of a heart, or to go back. The two screens differ only in
// the heart counter's plus button and in where their buttons lead, so the dialog and the buy
// steps live here once and each screen passes its own buttons.
//
// The gold pays for the start itself: no heart is added and the heart count does not change.
#pragma once

#include <functional>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

class HeartPurchase {
 public:
  HeartPurchase() = delete;

  static constexpr int kPrice = 100;
  static constexpr int kDialogTag = 800;
  static constexpr int kDialogZOrder = 200;
  static constexpr int kMenuTag = 1;
  // The dialog's buttons appear, and take touches, only after this delay.
  static constexpr float kMenuDelay = 0.2f;

  struct Dialog {
    // The heart counter carries its plus button (the shop) or not (the level scene).
    bool heartCounterWithButton = true;
    engine::MenuCallback buy;
    engine::MenuCallback back;
    // The back key while the dialog is up; none swallows it.
    std::function<void()> backKey;
  };

  // True when a heart is left; otherwise opens the dialog on `layer` and gives false.
  static bool hasEnoughGameCoin(engine::Node* layer, const Dialog& dialog);
  // Builds the dialog on `layer` (tag 800, z 200). Opening a new trophy bracket here means a
  // trophy banner shown before the dialog is not reported again by a later commit.
  static void showShortfallDialog(engine::Node* layer, const Dialog& dialog);

  // The buy button: click; with less than 100 gold the coin shop opens and nothing is spent;
  // otherwise 100 gold is taken and, when a level is chosen or a challenge is on, `startLevel`
  // opens the chosen level.
  static void buyHeart(const std::function<void(int level)>& startLevel);
};
