#include "tools/editor/Verdict.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/editor/FileWrite.h"
#include "tools/levels/LevelData.h"

namespace editor {

namespace {

std::string makeWorkDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zb-editor-XXXXXX";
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
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        removeTree(child);
      else
        ::unlink(child.c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}

std::vector<float> numbersAfter(std::istringstream& in) {
  std::vector<float> out;
  for (float v; in >> v;) out.push_back(v);
  return out;
}

}  // namespace

std::string VerdictState::headline(double speed) const {
  char buf[64];
  if (phase != kDone) return "working";
  if (!compiled) return "not compiled: " + compileError;
  if (!won) {
    std::snprintf(buf, sizeof buf, "not winnable: the first failure at %.1f s", double(failTime));
    return buf;
  }
  if (missedSuns.empty()) return "won with " + std::to_string(suns) + " suns";
  std::string text = "won, suns missed:";
  for (size_t i = 0; i < missedSuns.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s at %.1f m", i ? "," : "", double(missedSuns[i]) * speed);
    text += buf;
  }
  return text;
}

void readProverOutput(const std::string& output, VerdictState& s) {
  std::istringstream lines(output);
  std::string line;
  bool modelWon = false;
  float modelTime = -1;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "checker") {
      std::string rest;
      std::getline(in, rest);
      s.findings.push_back(rest.empty() ? rest : rest.substr(1));
    } else if (word == "offered") {
      in >> s.sunsOffered;
    } else if (word == "model") {
      std::string how;
      in >> how >> modelTime;
      modelWon = how == "won";
    } else if (word == "real") {
      std::string how;
      float elapsed = 0;
      in >> how >> s.suns >> s.hearts >> s.hits >> elapsed;
      s.won = how == "won";
      // The model's furthest point when even it cannot win, else where the real game failed.
      s.failTime = s.won ? -1 : (modelWon ? elapsed : modelTime);
    } else if (word == "missed") {
      s.missedSuns = numbersAfter(in);
    } else if (word == "touches") {
      s.touches = numbersAfter(in);
    } else if (word == "path") {
      s.path = numbersAfter(in);
    }
  }
}

Verdict::Verdict(VerdictSetup setup) : setup_(std::move(setup)) {
  workDir_ = makeWorkDir();
  root_ = workDir_ + "/root";
  worker_ = std::thread([this] { work(); });
}

Verdict::~Verdict() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  prover_.stop();
  changed_.notify_all();
  worker_.join();
  if (!workDir_.empty()) removeTree(workDir_);
}

void Verdict::submit(uint64_t revision, const std::string& sourceText) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = revision;
    text_ = sourceText;
    state_.phase = VerdictState::kWorking;
    state_.revision = revision;
  }
  prover_.stop();
  changed_.notify_all();
}

VerdictState Verdict::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

VerdictState Verdict::waitFor(uint64_t revision) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return quit_ || (state_.revision == revision && state_.phase == VerdictState::kDone) ||
           wanted_ != revision;
  });
  return state_;
}

// The game's assets with this level's file replaced: links to everything but the levels, and
// a levels folder of links but for the file the compiler writes.
bool Verdict::prepareRoot() {
  if (workDir_.empty()) return false;
  struct stat st;
  if (::stat((root_ + "/levels").c_str(), &st) == 0) return true;
  ::mkdir(root_.c_str(), 0755);
  ::mkdir((root_ + "/levels").c_str(), 0755);
  const std::string mine = levels::levelFileName(setup_.level, false);  // levels/LevelS_NN.plist
  auto linkAll = [&](const std::string& from, const std::string& to, const std::string& skip) {
    DIR* dir = ::opendir(from.c_str());
    if (!dir) return false;
    bool linked = true;
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || name == skip) continue;
      if (::symlink((from + "/" + name).c_str(), (to + "/" + name).c_str()) != 0 && errno != EEXIST)
        linked = false;
    }
    ::closedir(dir);
    return linked;
  };
  return linkAll(setup_.assets, root_, "levels") &&
         linkAll(setup_.assets + "/levels", root_ + "/levels", mine.substr(mine.find('/') + 1));
}

void Verdict::work() {
  uint64_t handled = 0;
  for (;;) {
    uint64_t revision;
    std::string text;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return quit_ || wanted_ != handled; });
      if (quit_) return;
      revision = handled = wanted_;
      text = text_;
    }
    auto t0 = std::chrono::steady_clock::now();
    VerdictState answer;
    answer.revision = revision;
    answer.phase = VerdictState::kDone;
    const std::string source = workDir_ + "/edit.lvl";
    const std::string levelFile = root_ + "/" + levels::levelFileName(setup_.level, false);
    std::string why = prepareRoot() ? writeFileAtomically(source, text) : "no work folder";
    if (why.empty()) {
      ::unlink(levelFile.c_str());
      auto run = compiler_.run({setup_.python, setup_.compiler, "--file", source, levelFile});
      answer.compiled = run.exitCode == 0;
      if (!answer.compiled) {
        std::string line = run.errors.substr(0, run.errors.find('\n'));
        size_t at = line.find(".lvl: ");
        answer.compileError = at == std::string::npos ? line : line.substr(at + 6);
      }
    } else {
      answer.compileError = why;
    }
    if (answer.compiled) {
      std::string replay = workDir_ + "/proven-" + std::to_string(revision) + ".replay";
      auto run = prover_.run({setup_.prover, "--root", root_, "--level",
                              std::to_string(setup_.level), "--replay", replay});
      readProverOutput(run.output, answer);
      if (answer.won && fileExists(replay)) answer.replay = replay;
      if (run.exitCode != 0 && !answer.won) {
        answer.failTime = answer.failTime < 0 ? 0 : answer.failTime;
      }
    }
    answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (wanted_ == revision) state_ = std::move(answer);  // else a newer change stopped it
    }
    changed_.notify_all();
  }
}

}  // namespace editor
