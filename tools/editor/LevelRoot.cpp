/*
 * Builds a folder of symlinks to the assets with a gap where one level file goes, runs the level
 * compiler that can fill the gap, and makes and removes work folders. levelFileIn() gives the path
 * of that gap, which a caller can hand to compileLevelText() as its output.
 */
#include "tools/editor/LevelRoot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "tools/editor/LevelSource.h"
#include "tools/editor/Subprocess.h"
#include "tools/levels/LevelData.h"

namespace editor {

namespace {

// Links each entry except `skip` and goes on after a failure, so one bad entry does not keep the
// others out. `from` should be absolute, since a relative link target is resolved from the link's
// own folder.
bool linkAll(const std::string& from, const std::string& to, const std::string& skip) {
  DIR* dir = ::opendir(from.c_str());
  if (!dir) return false;
  bool linked = true;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || name == skip) continue;
    // A link left by an earlier run is as good as a new one.
    if (::symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()) != 0 && errno != EEXIST)
      linked = false;
  }
  ::closedir(dir);
  return linked;
}

}  // namespace

std::string levelFileIn(const std::string& root, int level, bool challenge) {
  return root + "/" + levels::levelFileName(level, challenge);
}

bool linkLevelRoot(const std::string& assets, const std::string& root, int level,
                   bool challenge) {
  struct stat st;
  // An existing levels/ folder ends the work here whatever `level` is, so a root has to stay with
  // one level.
  if (::stat((root + "/levels").c_str(), &st) == 0) return true;
  if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) return false;
  if (::mkdir((root + "/levels").c_str(), 0755) != 0 && errno != EEXIST) return false;
  std::string mine = levels::levelFileName(level, challenge);  // levels/LevelS_NN.plist
  // With no link under the edited level's name, the compiled level becomes a file of its own
  // instead of reaching the kept one through a link.
  return linkAll(assets, root, "levels") &&
         linkAll(assets + "/levels", root + "/levels", mine.substr(mine.find('/') + 1));
}

std::string compileLevelText(const std::string& python, const std::string& compiler,
                             const std::string& sourceText, const std::string& workDir,
                             const std::string& out, double startSeconds) {
  const std::string source = workDir + "/edit.lvl";
  std::string why = engine::writeFileAtomically(source, sourceText);
  if (!why.empty()) return why;
  ::unlink(out.c_str());
  Subprocess run;
  std::vector<std::string> args{python, compiler, "--file", source, out};
  if (startSeconds > 0) {
    args.push_back("--start");
    args.push_back(formatNumber(startSeconds));
  }
  auto result = run.run(args);
  if (result.exitCode == 0) return "";
  std::string line = result.errors.substr(0, result.errors.find('\n'));
  size_t at = line.find(".lvl: ");
  line = at == std::string::npos ? line : line.substr(at + 6);
  return line.empty() ? "the compiler did not run" : line;
}

std::string makeWorkDirectory(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp() fills in the X's in place, so it needs a writable copy with its own terminator.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return ::mkdtemp(buf.data()) ? std::string(buf.data()) : "";
}

void removeTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string child = path + "/" + name;
      struct stat st;
      // lstat() does not follow links, so a link to an assets folder is unlinked, not entered;
      // with stat() the assets themselves would be deleted.
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        removeTree(child);
      else
        ::unlink(child.c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}

}  // namespace editor
