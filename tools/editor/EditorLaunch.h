// EditorLaunch: which files the editor works on, from its command line.
//
//   S_NN (or S-NN, LevelS_NN)   the kept level of stage S, number NN, in the source tree
//   --new FILE.lvl              a level of one's own (made when missing); LevelS_NN in its name
//                               picks the stage and the level the verdict plays it as
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/editor/EditorScreen.h"

namespace editor {

struct EditorLaunch {
  EditorOptions options;
  std::string error;  // why the command line was refused
};

// `repo` is the source tree holding assets-src/levels and assets.
EditorLaunch parseEditorArguments(const std::vector<std::string>& args, const std::string& repo);

}  // namespace editor
