// LevelCheck: the rules a level file must keep before it ships.
//
// A level that breaks one of them plays wrongly without any sign (objects created in the wrong
// order, an object silently missing, a platform that never breaks), so the tools reject it with
// one line per fault naming the file, the record and the reason.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/LevelData.h"

namespace levels {

// Every fault of the level file at `path`; empty when it is sound. `challenge` reads
// "gameobjects" as a dictionary of level scripts.
std::vector<std::string> checkLevelFile(const std::string& path, bool challenge,
                                        const Catalogue& catalogue);

// A whole text that is a finite decimal number (spaces around it allowed).
bool parseNumber(const std::string& text, float& out);

}  // namespace levels
