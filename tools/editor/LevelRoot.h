// LevelRoot: a resource root that is the game's assets with one level file of our own.
//
// The verdict's prover and the editor's play both run the real game on a level being edited,
// before it is saved: they get a folder of links to the game's assets in which levels/ holds
// links to every kept level but the one being edited, which the level compiler writes.
#pragma once

#include <string>

namespace editor {

// Makes (or keeps) `root` for level index `level` (or the challenge file); false when the folder
// cannot be made.
bool linkLevelRoot(const std::string& assets, const std::string& root, int level,
                   bool challenge = false);
// Where the compiled level goes inside such a root.
std::string levelFileIn(const std::string& root, int level, bool challenge = false);
// Runs the level compiler on `sourceText` into `out`; "" on success, else the compiler's reason
// (the "line N: ..." part of its complaint). `startSeconds` > 0: a level whose clock starts
// then, its objects already on screen at that time created at once where they stand.
std::string compileLevelText(const std::string& python, const std::string& compiler,
                             const std::string& sourceText, const std::string& workDir,
                             const std::string& out, double startSeconds = 0);
// A fresh folder under the temporary directory ("" when none can be made), and its removal.
std::string makeWorkDirectory(const std::string& prefix);
void removeTree(const std::string& path);

}  // namespace editor
