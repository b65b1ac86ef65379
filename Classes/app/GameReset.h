// GameReset: every game-wide value back to what a freshly launched process has, so each test of a
// screen starts clean without knowing the list. The engine side (director, caches, store, host,
// audio) is the harness's job; make the harness first, then the reset:
//
//   engine::Harness harness;   // engine singletons, a temporary empty store
//   GameReset reset;           // game singletons; the page table installed as the launch does
//
// The object form resets again when the test ends. A class that keeps process-wide state keeps it
// in GameState (shell/GameState.h), which the reset replaces whole: nothing to add here.
#pragma once

class GameReset {
 public:
  static void resetAll();

  GameReset() { resetAll(); }
  ~GameReset() { resetAll(); }
  GameReset(const GameReset&) = delete;
  GameReset& operator=(const GameReset&) = delete;
};
