#include "shell/GameState.h"

GameState& GameState::current() {
  // Never destroyed: nodes and property lists held here would otherwise be released after the
  // engine's own statics at exit.
  static GameState* const state = new GameState();
  return *state;
}

void GameState::resetPlayer() {
  if (engine::Node* node = player.node.get()) {
    node->unscheduleAllCallbacks();
    node->stopAllActions();
    node->removeFromParent(true);
  }
  player = PlayerState();
}

void GameState::reset() {
  GameState& state = current();
  state.resetPlayer();
  state = GameState();
}
