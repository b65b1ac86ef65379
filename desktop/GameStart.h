// startGame: what the renderer-start entry does on the first surface of the process — give the
// shared view the window size, create the application object and run it (its launch sequence
// builds the first scene). The desktop has one surface for its whole life, so it calls this once.
#pragma once

#include "engine/base/Geometry.h"

namespace desktop {

// False when the application reported that launching failed.
bool startGame(engine::Size window);

// --level / --challenge: opens that level (a challenge run) over the first scene.
void openStartLevel(int level, bool challenge);

}  // namespace desktop
