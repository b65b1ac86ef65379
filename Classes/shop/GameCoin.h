// GameCoin: the heart counter. Five heart slots, a "+N" for hearts beyond five, the countdown to
// the next free heart and, on most screens, a plus button that opens the simple shop.
//
// The widget caches nothing: every frame it reads the hearts and the refill countdown from the
// player record, so a purchase, a refill or a store credit shows on the next frame. When the
// countdown it shows runs out it asks the record to credit the refill. A new widget is made by
// every call of a factory; screens never share one.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

class GameCoin : public engine::Node {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr float kSlotSpacing = 30;
  static constexpr float kFirstSlotX = -150;

  // With the plus button; the widget starts its per-frame update.
  static engine::Ptr<GameCoin> sharedGameCoin(const engine::Vec2& position);
  // The same without the plus button (the button menu stays empty).
  static engine::Ptr<GameCoin> sharedGameCoinWithoutButton(const engine::Vec2& position);

  void initObjects(bool withButton);
  void tick(float dt);
  // The plus button: the simple shop.
  void buyGameCoin(engine::Ref* sender);
  // Switch the button menu off or on; nothing else changes.
  void disabled();
  void enabled();

  // The parts, for the screens that place popups over the widget and for tests.
  engine::Node* heart(int slot) const;
  engine::TextLabel* extraHeartsLabel() const;
  engine::TextLabel* newLabel() const;
  engine::TextLabel* countdownLabel() const;
  engine::Menu* buttonMenu() const;

 private:
  static engine::Ptr<GameCoin> create(const engine::Vec2& position, bool withButton);
};
