/*
 * Turns submitted level text into an answer on one worker thread: the text is compiled into a
 * private resource root, the prover runs on it as a child process, and its printed lines are
 * parsed into a VerdictState. Callers and worker meet in the fields guarded by mutex_, where only
 * the newest revision and text are kept. The condition variable changed_ serves both directions,
 * waking the worker for new text and waitFor for a finished answer.
 */
#include "tools/editor/Verdict.h"


#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/storage/AtomicFile.h"
#include "tools/editor/LevelRoot.h"
#include "tools/levels/LevelData.h"

namespace editor {

namespace {

// Reads until the first token that does not parse as a float, so a line with no numbers gives an
// empty vector.
std::vector<float> numbersAfter(std::istringstream& in) {
  std::vector<float> out;
  for (float v; in >> v;) out.push_back(v);
  return out;
}

}  // namespace

// The pointer refers into lists, so it is good only until that vector changes or its state is
// destroyed.
const ListVerdict* VerdictState::firstFailingList() const {
  for (const auto& l : lists)
    if (!l.passed()) return &l;
  return nullptr;
}

// The order of the tests matters: the result fields mean something only once the phase is kDone
// and the text compiled.
std::string VerdictState::headline(double speed) const {
  char buf[96];
  if (phase != kDone) return "working";
  if (!compiled) return "not compiled: " + compileError;
  if (challenge) {
    if (lists.empty()) return "no list judged";
    const ListVerdict* failing = firstFailingList();
    if (!failing) return "every list survivable (" + std::to_string(lists.size()) + ")";
    if (failing->survived)
      std::snprintf(buf, sizeof buf, "list %d survived only with %d hit%s, the first at %.1f s",
                    failing->list, failing->hits, failing->hits == 1 ? "" : "s",
                    double(failing->firstHit));
    else
      std::snprintf(buf, sizeof buf, "list %d not survivable: the first failure at %.1f s",
                    failing->list, double(failing->seconds));
    return buf;
  }
  if (!won) {
    std::snprintf(buf, sizeof buf, "not winnable: the first failure at %.1f s", double(failTime));
    return buf;
  }
  if (missedSuns.empty()) return "won with " + std::to_string(suns) + " suns";
  std::string text = "won, suns missed:";
  for (size_t i = 0; i < missedSuns.size(); ++i) {
    // Level seconds times speed gives metres: a sun missed at 13.7 s with speed 3 reads "at 41.1
    // m". The comma goes before every entry but the first.
    std::snprintf(buf, sizeof buf, "%s at %.1f m", i ? "," : "", double(missedSuns[i]) * speed);
    text += buf;
  }
  return text;
}

// Findings and lists are appended, so the state passed in should be a fresh one. Lines with an
// unknown first word are skipped.
void readProverOutput(const std::string& output, VerdictState& s) {
  std::istringstream lines(output);
  std::string line;
  // These carry over from the "model" line to the "real" line, which therefore has to come later
  // in the output.
  bool modelWon = false;
  float modelTime = -1;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "checker") {
      std::string rest;
      std::getline(in, rest);
      // Extracting the word leaves the separating space in the stream, so the first character is
      // dropped.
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
    } else if (word == "list") {
      ListVerdict l;
      std::string how;
      in >> l.list >> how >> l.hits >> l.seconds >> l.firstHit;
      l.survived = how == "won";
      s.challenge = true;
      s.lists.push_back(std::move(l));
    } else if ((word == "ltouches" || word == "lpath") && !s.lists.empty()) {
      int list = -1;
      in >> list;
      // Touches and path belong to the list announced last; a line with another number is ignored.
      if (list != s.lists.back().list) continue;
      (word == "ltouches" ? s.lists.back().touches : s.lists.back().path) = numbersAfter(in);
    }
  }
}

Verdict::Verdict(VerdictSetup setup) : setup_(std::move(setup)) {
  workDir_ = makeWorkDirectory("zb-verdict");
  root_ = workDir_ + "/root";
  // Started last, because work() reads workDir_ and root_ without the lock.
  worker_ = std::thread([this] { work(); });
}

Verdict::~Verdict() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so the worker cannot test its predicate, miss the change and then sleep
    // through the notify.
    quit_ = true;
  }
  prover_.stop();
  changed_.notify_all();
  worker_.join();
  // Only after the join, since the worker uses this folder until it returns.
  if (!workDir_.empty()) removeTree(workDir_);
}

void Verdict::submit(uint64_t revision, const std::string& sourceText) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = revision;
    text_ = sourceText;
    // Only phase and revision change here; the other fields of state_ keep the previous answer
    // while the new one is worked out.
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
    // A newer submit or shutdown also ends the wait, so the returned state may not be for the
    // revision asked for.
    return quit_ || (state_.revision == revision && state_.phase == VerdictState::kDone) ||
           wanted_ != revision;
  });
  return state_;
}

bool Verdict::prepareRoot() {
  return !workDir_.empty() &&
         linkLevelRoot(setup_.assets, root_, setup_.level, setup_.challenge);
}

void Verdict::work() {
  // Matches the initial wanted_ of 0, so the worker sleeps until a submit brings a different
  // number.
  uint64_t handled = 0;
  for (;;) {
    uint64_t revision;
    std::string text;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return quit_ || wanted_ != handled; });
      if (quit_) return;
      // Revisions submitted during a run collapse: if 2 and 3 arrive while 1 is judged, 3 is taken
      // next and 2 is skipped.
      revision = handled = wanted_;
      text = text_;
    }
    auto t0 = std::chrono::steady_clock::now();
    VerdictState answer;
    answer.revision = revision;
    answer.phase = VerdictState::kDone;
    answer.challenge = setup_.challenge;
    const std::string levelFile = levelFileIn(root_, setup_.level, setup_.challenge);
    answer.compileError = prepareRoot() ? compileLevelText(setup_.python, setup_.compiler, text,
                                                           workDir_, levelFile)
                                        : "no work folder";
    answer.compiled = answer.compileError.empty();
    if (answer.compiled && setup_.challenge) {
      auto run = prover_.run({setup_.prover, "--root", root_, "--challenge"});
      readProverOutput(run.output, answer);
      // Lists already read are kept despite a failing exit code; only a run without any counts as
      // not compiled.
      if (run.exitCode != 0 && answer.lists.empty()) {
        answer.compiled = false;
        answer.compileError = "the challenge file did not open";
      }
    } else if (answer.compiled) {
      std::string replay = workDir_ + "/proven-" + std::to_string(revision) + ".replay";
      auto run = prover_.run({setup_.prover, "--root", root_, "--level",
                              std::to_string(setup_.level), "--replay", replay});
      readProverOutput(run.output, answer);
      if (answer.won && engine::fileExists(replay)) answer.replay = replay;
      if (run.exitCode != 0 && !answer.won) {
        // With no "real" line read, failTime is still -1, which stands for a win; 0 makes the
        // headline say 0.0 s instead.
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
