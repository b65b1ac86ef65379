// bench_editor: the level editor's figures.
//
//   - the verdict: the time from a change to the bot's answer (planned on the course model,
//     proven on the real game) for kept levels about 60 s long; measure on two cores with
//     `taskset -c 0,1 build/bench/bench_editor`;
//   - the editor's frame with 300 objects on the course: mean and worst of the frames while the
//     view scrolls and an object is dragged, headless (null renderer, and EGL when present).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameReset.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "tools/editor/EditorScreen.h"
#include "engine/storage/AtomicFile.h"
#include "tools/editor/Verdict.h"

using namespace editor;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kRepo = ZB_SOURCE_DIR;

void benchVerdict(const char* name, int level, bool challenge = false) {
  auto text = engine::readWholeFile(kRepo + "/assets-src/levels/" + name + ".lvl");
  if (!text) return;
  VerdictSetup setup;
  setup.assets = kRepo + "/assets";
  setup.prover = ZB_EDIT_VERDICT;
  setup.compiler = kRepo + "/tools/levels/compile_levels.py";
  setup.level = level;
  setup.challenge = challenge;
  Verdict verdict(setup);
  auto t0 = Clock::now();
  verdict.submit(1, *text);
  VerdictState s = verdict.waitFor(1);
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  auto file = levels::loadLevel(kRepo + "/assets/" + levels::levelFileName(level, challenge),
                                challenge);
  if (challenge) {
    std::printf("verdict %-10s (%zu lists):         %5.2f s  %s\n", name, file.scripts.size(),
                seconds, s.headline(3).c_str());
    return;
  }
  std::printf("verdict %-10s (a %4.1f s level): %5.2f s  %s\n", name, double(file.length()),
              seconds, s.headline(3).c_str());
}

std::string threeHundredObjects() {
  std::string text = "speed 3\n-3 Grass -1 14\n+9 Heart ^+0.1\n+5 Sun ^+1\n";
  for (int i = 0; i < 99; ++i) {
    text += ">1 Grass = 3\n";
    text += "+1 Sun ^+1\n";
    text += "+2 Thistle ^\n";
  }
  return text;
}

void benchFrames(bool pictures) {
  engine::TempDirectory dir("zb-bench-editor");
  engine::writeFileAtomically(dir.file("Level1_05.lvl"), threeHundredObjects());
  EditorOptions options;
  options.files.source = dir.file("Level1_05.lvl");
  options.files.compiled = dir.file("Level1_05.plist");
  options.files.compiler = kRepo + "/tools/levels/compile_levels.py";
  options.level = 4;
  options.verdict = false;
  engine::HarnessOptions h;
  h.window = EditorScreen::kWindow;
  h.eglRenderer = pictures;
  engine::Harness harness(h);
  GameReset reset;
  if (pictures && !harness.hasPixels()) return;
  harness.run(EditorScreen::scene(options));
  harness.step(1.0f / 60, 3);  // the first frames upload the sheets and build the shaders
  auto* screen = dynamic_cast<EditorScreen*>(harness.find({EditorScreen::kLayerTag}));
  std::vector<double> frames;
  auto timed = [&](auto&& what) {
    auto t0 = Clock::now();
    what();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  };
  // Still frames, then the view scrolling, then an object dragged (the model changes on release,
  // which redraws the course).
  for (int i = 0; i < 120; ++i) timed([&] { harness.step(); });
  for (int i = 0; i < 120; ++i) timed([&] { screen->wheel(0.5f); harness.step(); });
  screen->scrollTo(-4);
  for (int i = 0; i < 10; ++i) {
    engine::Vec2 at = screen->toWindow(1, -1.3);
    timed([&] { harness.touchDown(at); harness.step(); });
    timed([&] { harness.touchMove(at + engine::Vec2(10, 0)); harness.step(); });
    timed([&] { harness.touchUp(at + engine::Vec2(10, 0)); harness.step(); });
  }
  double sum = 0;
  for (double f : frames) sum += f;
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("editor frame, %zu objects, %s: mean %.2f ms, 99th percentile %.2f ms, worst %.2f ms"
              " over %zu frames\n",
              screen->model().layout().objects.size(), pictures ? "EGL" : "null renderer",
              sum / double(frames.size()), sorted[sorted.size() * 99 / 100], sorted.back(),
              frames.size());
}

}  // namespace

int main() {
  benchVerdict("Level2_01", 8);
  benchVerdict("Level4_06", 29);
  benchVerdict("Level1_09", 0, true);
  benchFrames(false);
  benchFrames(true);
  return 0;
}
