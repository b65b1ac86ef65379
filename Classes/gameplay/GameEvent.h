// GameEvent: what happens to the player, as one kind number sent to Player::handleEvent.
//
// Blocks, springs, the game layer, the items and the record store build one on the stack with
// its kind and pass it by value.
#pragma once

#include "engine/core/Event.h"

class GameEvent : public engine::Event {
 public:
  // The kinds, as the level objects and the game layer send them. 0 is sent by scenery and
  // ignored; 5, 9 and 12 are never sent.
  enum Kind {
    NOTHING = 0,
    HIT = 1,
    HEAL = 2,
    SUN = 3,
    PASS_0 = 4,
    JUMP = 6,
    SPRING = 7,
    TORCH = 8,
    PASS_1 = 10,
    PASS_2 = 11,
    NO_DAMAGE_ON = 13,
    NO_DAMAGE_OFF = 14,
    START_FLY = 15,
    END_FLY = 16,
    ABOUT_TO_END_FLY = 17,
  };

  GameEvent() = default;
  explicit GameEvent(int k) : kind(k) {}

  int kind = NOTHING;
};
