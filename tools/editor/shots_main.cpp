// zb_edit_shots: pictures of the editor for the README, made headless.
//
//   zb_edit_shots OUTDIR
//
// Opens a copy of a kept level in the editor, waits for its verdict and writes
// OUTDIR/editor-won.png; then breaks a jump (a gap too wide) and writes OUTDIR/editor-not-winnable.png.
// Then the challenge file with its verdict list by list and its fork flags
// (OUTDIR/editor-challenge.png), and a fork's line open in the text entry
// (OUTDIR/editor-fork-entry.png).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/GameReset.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "tools/editor/EditorScreen.h"
#include "engine/storage/AtomicFile.h"

using namespace editor;

namespace {

bool await(engine::Harness& harness, EditorScreen* screen) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  harness.step();
  while (screen->headline() == "working" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    harness.step();
  }
  harness.step();
  return screen->headline() != "working";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zb_edit_shots OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string repo = ZB_SOURCE_DIR;
  engine::TempDirectory dir("zb-edit-shots");
  auto text = engine::readWholeFile(repo + "/assets-src/levels/Level1_03.lvl");
  if (!text || !engine::writeFileAtomically(dir.file("Level1_03.lvl"), *text).empty()) return 1;
  EditorOptions options;
  options.files.source = dir.file("Level1_03.lvl");
  options.files.compiled = dir.file("Level1_03.plist");
  options.files.compiler = repo + "/tools/levels/compile_levels.py";
  options.level = 2;
  engine::HarnessOptions h;
  h.window = EditorScreen::kWindow;
  h.eglRenderer = true;
  engine::Harness harness(h);
  GameReset reset;
  if (!harness.hasPixels()) {
    std::fprintf(stderr, "zb_edit_shots: no EGL, no pictures\n");
    return 1;
  }
  harness.run(EditorScreen::scene(options));
  auto* screen = dynamic_cast<EditorScreen*>(harness.find({EditorScreen::kLayerTag}));
  if (!screen) return 1;
  await(harness, screen);
  // Select a sun so the panel shows its values.
  for (const auto& o : screen->model().layout().objects) {
    if (o.name == "Sun") {
      screen->select(o.line);
      screen->scrollTo(o.d - 9);
      break;
    }
  }
  harness.step();
  std::printf("%s\n", screen->headline().c_str());
  bool ok = harness.screenshot(out + "/editor-won.png");

  // Widen a gap past any jump: the verdict says where the run fails.
  for (const auto& o : screen->model().layout().objects) {
    if (o.platform && o.d > 60) {
      screen->model().move(o.line, 4, 0);
      screen->scrollTo(o.d - 8);
      break;
    }
  }
  screen->select(std::nullopt);
  await(harness, screen);
  std::printf("%s\n", screen->headline().c_str());
  ok = harness.screenshot(out + "/editor-not-winnable.png") && ok;

  auto lists = engine::readWholeFile(repo + "/assets-src/levels/Level1_09.lvl");
  if (!lists || !engine::writeFileAtomically(dir.file("Level1_09.lvl"), *lists).empty()) return 1;
  EditorOptions challenge = options;
  challenge.files.source = dir.file("Level1_09.lvl");
  challenge.files.compiled = dir.file("Level1_09.plist");
  challenge.challenge = true;
  challenge.level = 0;
  harness.run(EditorScreen::scene(challenge));
  harness.step();
  screen = dynamic_cast<EditorScreen*>(harness.find({EditorScreen::kLayerTag}));
  if (!screen) return 1;
  await(harness, screen);
  screen->scrollTo(-3);
  harness.step();
  std::printf("%s\n", screen->headline().c_str());
  ok = harness.screenshot(out + "/editor-challenge.png") && ok;
  // A fork's flag tapped: its line open in the text entry, renamed as it is typed.
  if (auto flag = screen->forkFlag("mark ground")) harness.tap(*flag);
  for (int i = 0; i < 6; ++i) screen->keyPressed(EditorKey::Backspace);
  screen->typeText("low road");
  harness.step();
  ok = harness.screenshot(out + "/editor-fork-entry.png") && ok;
  return ok ? 0 : 1;
}
