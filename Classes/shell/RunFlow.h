// RunFlow: what the screens hand each other between runs, never saved: the level chosen to play
// next, the continue point a lost run leaves, and whether the run is a challenge.
//
// A plain value with no statics: the game state holds it (GameState::flow), the record's face
// reaches it as UserOptions::runFlow(), and a reset assigns a fresh RunFlow{}.
#pragma once

#include <optional>

struct ContinuePoint {
  float time = 0;  // elapsed seconds at which the lost run ended
  int index = 0;   // the level's next object record
  int score = 0;
};

struct RunFlow {
  int stage = -1;  // the level a screen chose to play next; −1 until one is chosen
  std::optional<ContinuePoint> continuePoint;  // none: the next run starts from the beginning
  bool onChallenge = false;
};
