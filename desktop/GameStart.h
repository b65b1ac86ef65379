// startGame: what the renderer-start entry does on the first surface of the process — give the
// shared view the window size, create the application object and run it (its launch sequence
// builds the first scene). The desktop has one surface for its whole life, so it calls this once.
// The application is the game's GameApp when the game is built in, else the engine test scene.
#pragma once

#include "engine/base/Geometry.h"

namespace desktop {

// False when the application reported that launching failed.
bool startGame(engine::Size window);

// True when startGame runs the game itself (not the engine test scene).
bool runsTheGame();

}  // namespace desktop
