/*
 * Turns the command line into the editor's options: file paths, level index and challenge flag.
 * One pass over the arguments picks a single source name, levelOfName reads stage and number from
 * it, and the paths are built inside the repo or beside the new file. A refusal fills error and
 * returns early, so check error before using the options.
 */
#include "tools/editor/EditorLaunch.h"

#include <cstdio>
#include <regex>

namespace editor {

namespace {

// "LevelS_NN" in a name: stage S (1-4), number NN (1-8, or 9 for the challenge file of stage 1).
bool levelOfName(const std::string& name, int& stage, int& number) {
  // Tied to the end of the base name alone, so other text may come first: "my2_05.lvl" gives stage
  // 2, number 5.
  static const std::regex pattern("(?:Level)?([1-4])[_-]0?([1-9])(?:\\.lvl)?$");
  std::smatch m;
  std::string base = name.substr(name.find_last_of('/') + 1);
  if (!std::regex_search(base, m, pattern)) return false;
  stage = std::stoi(m[1]);
  number = std::stoi(m[2]);
  return number <= 8 || (stage == 1 && number == 9);
}

}  // namespace

EditorLaunch parseEditorArguments(const std::vector<std::string>& args, const std::string& repo) {
  EditorLaunch out;
  EditorOptions& o = out.options;
  o.assets = repo + "/assets";
  o.files.compiler = repo + "/tools/levels/compile_levels.py";
  std::string source;
  bool fresh = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--new" || args[i] == "--edit-new") {
      if (i + 1 >= args.size()) {
        out.error = args[i] + " needs a file";
        return out;
      }
      source = args[++i];
      fresh = true;
    } else if (args[i] == "--edit") {
      continue;  // the desktop's spelling of the same thing
    } else if (source.empty()) {
      source = args[i];
    } else {
      out.error = "unknown argument " + args[i];
      return out;
    }
  }
  if (source.empty()) {
    out.error = "which level? S_NN (e.g. 2_05) or --new FILE.lvl";
    return out;
  }
  int stage = 1, number = 1;
  bool named = levelOfName(source, stage, number);
  if (!fresh) {
    if (!named) {
      out.error = "'" + source + "' is not a level: S_NN, stage 1-4 and level 01-08 (1_09: the challenge)";
      return out;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Level%d_%02d", stage, number);
    o.files.source = repo + "/assets-src/levels/" + name + ".lvl";
    o.files.compiled = repo + "/assets/levels/" + name + ".plist";
    o.files.replay = repo + "/assets-src/levels/replays/" + name + ".replay";
  } else {
    // The size is tested first so that the subtraction cannot wrap on a short name. "cave" becomes
    // "cave.lvl", with "cave.plist" beside it.
    if (source.size() < 5 || source.substr(source.size() - 4) != ".lvl") source += ".lvl";
    std::string stem = source.substr(0, source.size() - 4);
    o.files.source = source;
    o.files.compiled = stem + ".plist";
    o.files.replay = stem + ".replay";
  }
  o.challenge = stage == 1 && number == 9;
  // Levels count from 0, eight to a stage: 2_05 gives (2 - 1) * 8 + 4 = 12.
  o.level = o.challenge ? 0 : (stage - 1) * 8 + (number - 1);
  return out;
}

}  // namespace editor
