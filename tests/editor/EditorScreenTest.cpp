// The editor's screen through the harness's real input path: the palette and taps place, drags
// move, keys delete, undo and save, and the verdict comes back on screen with its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/GameReset.h"
#include "app/LevelReplay.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "tools/editor/EditorHost.h"
#include "tools/editor/EditorScreen.h"
#include "engine/storage/AtomicFile.h"

using namespace editor;
using engine::Vec2;

namespace {

const std::string kRepo = ZB_SOURCE_DIR;

const char* kStrip =
    "speed 3\n"
    "-3     Grass      -1      14\n"
    "+9     Heart      ^+0.1\n";

struct EditorFixture : ::testing::Test {
  engine::TempDirectory dir;
  std::unique_ptr<engine::Harness> harness;
  std::unique_ptr<GameReset> reset;
  EditorScreen* screen = nullptr;

  EditorOptions options(bool verdict) {
    EditorOptions o;
    o.files.source = dir.file("Level1_05.lvl");
    o.files.compiled = dir.file("Level1_05.plist");
    o.files.replay = dir.file("Level1_05.replay");
    o.files.compiler = kRepo + "/tools/levels/compile_levels.py";
    o.level = 4;
    o.verdict = verdict;
    return o;
  }
  void open(const std::string& text, bool verdict = false) {
    if (!text.empty()) {
      ASSERT_EQ(engine::writeFileAtomically(dir.file("Level1_05.lvl"), text), "");
    }
    engine::HarnessOptions h;
    h.window = EditorScreen::kWindow;
    harness = std::make_unique<engine::Harness>(h);
    reset = std::make_unique<GameReset>();
    harness->run(EditorScreen::scene(options(verdict)));
    harness->step();
    screen = dynamic_cast<EditorScreen*>(harness->find({EditorScreen::kLayerTag}));
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    screen = nullptr;
    reset.reset();
    harness.reset();
  }

  void pick(const std::string& name) {
    if (screen->tool() == name) return;
    const auto& names = screen->palette();
    auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    harness->tap(screen->paletteCell(size_t(it - names.begin())));
    ASSERT_EQ(screen->tool(), name);
  }
  // Brings course position d into view with the wheel, as a designer would.
  void show(double d) {
    while (d < screen->scroll() + 2) screen->wheel(-4);
    while (d > screen->scroll() + 14) screen->wheel(4);
  }
  // Places `name` with its left edge at d and its top at `top`: a tap on its middle.
  size_t place(const std::string& name, double d, double top) {
    pick(name);
    show(d);
    const auto* entry = screen->model().catalogue().find(name);
    harness->tap(screen->toWindow(d + entry->width / 2, top - entry->height / 2));
    EXPECT_TRUE(screen->selection());
    return screen->selection().value_or(0);
  }
  void press(const std::string& caption, int times = 1) {
    for (int i = 0; i < times; ++i) {
      auto at = screen->panelButton(caption);
      ASSERT_TRUE(at) << caption;
      harness->tap(*at);
    }
  }
  // Steps frames until the verdict for the current text is in (the worker runs meanwhile).
  std::string awaitVerdict() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    harness->step();
    while (screen->headline() == "working" && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      harness->step();
    }
    return screen->headline();
  }
};

}  // namespace

TEST_F(EditorFixture, ThePaletteAndATapPlaceAnObjectWhereTapped) {
  open(kStrip);
  size_t line = place("Sun", 4, 1);
  const PlacedObject* sun = screen->model().layout().onLine(line);
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->name, "Sun");
  EXPECT_NEAR(sun->d, 4, 0.051);
  EXPECT_NEAR(sun->top, 1, 0.051);
  EXPECT_EQ(screen->drawnObjects(), 3u);

  // Undo and redo from the tool bar.
  press("undo");
  EXPECT_EQ(screen->model().layout().objects.size(), 2u);
  press("redo");
  EXPECT_EQ(screen->model().layout().objects.size(), 3u);
}

TEST_F(EditorFixture, ADragMovesAnObjectAndAPlatformCarriesWhatStandsOnIt) {
  open(kStrip);
  const auto& layout = screen->model().layout();
  double heartD = layout.objects[1].d;
  // Drag the strip by 2 m to the right and 0.5 m up.
  Vec2 from = screen->toWindow(1, -1.3);
  Vec2 to = from + Vec2(float(2 * screen->zoom()), float(0.5 * screen->zoom()));
  harness->drag(from, to);
  EXPECT_NEAR(layout.objects[0].d, -1, 0.051);
  EXPECT_NEAR(layout.objects[0].top, -0.5, 0.051);
  EXPECT_NEAR(layout.objects[1].d, heartD + 2, 0.051);  // "+9" keeps it on the strip
  // One drag is one step back.
  screen->keyPressed(EditorKey::Undo);
  EXPECT_NEAR(layout.objects[0].d, -3, 1e-9);
}

TEST_F(EditorFixture, ADragOnEmptyGroundScrollsAndKeysZoom) {
  open(kStrip);
  double before = screen->scroll();
  harness->drag({600, 400}, {400, 400});
  EXPECT_NEAR(screen->scroll(), before + 200 / screen->zoom(), 0.2);
  screen->keyPressed(EditorKey::Left);
  EXPECT_NEAR(screen->scroll(), before + 200 / screen->zoom() - 2, 0.2);
  double zoom = screen->zoom();
  screen->keyPressed(EditorKey::ZoomIn);
  EXPECT_GT(screen->zoom(), zoom);
  EXPECT_EQ(screen->model().layout().objects.size(), 2u);  // nothing placed by the drag
}

TEST_F(EditorFixture, DeleteRemovesTheSelectedObjectAndThePanelChangesValues) {
  open(kStrip);
  harness->tap(screen->toWindow(6.3, -0.5));  // the heart
  ASSERT_EQ(screen->selection(), 2u);
  press("height +", 3);
  EXPECT_EQ(screen->model().source().lines[2].object.height, "^+0.4");
  press("flip");
  EXPECT_TRUE(screen->model().source().lines[2].object.flip);
  screen->keyPressed(EditorKey::Delete);
  EXPECT_EQ(screen->model().layout().objects.size(), 1u);
  EXPECT_FALSE(screen->selection());
  for (int i = 0; i < 5; ++i) screen->keyPressed(EditorKey::Undo);
  EXPECT_EQ(screen->model().text(), kStrip);
}

TEST_F(EditorFixture, ThePanelGivesAnObjectItsOwnSpeedAndBreakingPlatformsTheirDelay) {
  open(kStrip);
  size_t plank = place("Plank", 12, -1);
  EXPECT_EQ(screen->model().source().lines[plank].object.params, "1");  // a first delay
  press("p +", 2);
  EXPECT_EQ(screen->model().source().lines[plank].object.params, "1.2");
  press("speed +");
  EXPECT_EQ(screen->model().source().lines[plank].object.speed, "3.5");
  press("speed -");
  EXPECT_EQ(screen->model().source().lines[plank].object.speed, "");  // the level's again
}

// The challenge file: one list on the course at a time; a new list takes what is placed next.
TEST_F(EditorFixture, ChallengeListsAreAddedAndFilledOneAtATime) {
  ASSERT_EQ(engine::writeFileAtomically(dir.file("Level1_05.lvl"), "list 0\nspeed 3\n+2 Sun ^+1\n"), "");
  auto o = options(false);
  o.challenge = true;
  engine::HarnessOptions h;
  h.window = EditorScreen::kWindow;
  harness = std::make_unique<engine::Harness>(h);
  reset = std::make_unique<GameReset>();
  harness->run(EditorScreen::scene(o));
  harness->step();
  screen = dynamic_cast<EditorScreen*>(harness->find({EditorScreen::kLayerTag}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->drawnObjects(), 1u);
  press("new list");
  EXPECT_EQ(screen->currentList(), 1);
  EXPECT_EQ(screen->drawnObjects(), 0u);  // list 1 is empty: the compiler says so
  size_t thistle = place("Thistle", 4, -1.2);
  EXPECT_EQ(screen->model().layout().onLine(thistle)->list, 1);
  EXPECT_TRUE(screen->model().layout().faults.empty());
  press("next list");
  EXPECT_EQ(screen->currentList(), 0);
  EXPECT_EQ(screen->drawnObjects(), 1u);
}

TEST_F(EditorFixture, SaveWritesWhatTheCompilerReads) {
  open(kStrip);
  place("Sun", 4, 1);
  screen->keyPressed(EditorKey::Save);
  EXPECT_EQ(screen->status(), "Saved and compiled");
  auto level = levels::loadLevel(dir.file("Level1_05.plist"), false);
  ASSERT_TRUE(level.loaded);
  ASSERT_EQ(level.scripts[0].records.size(), 3u);
  EXPECT_EQ(*engine::readWholeFile(dir.file("Level1_05.lvl")), screen->model().text());
}

TEST_F(EditorFixture, ASourceTheCompilerRejectsOpensWithItsFaultsShown) {
  open("speed 3\n-3 Grass -1 14\n+2 Wombat ^\nback nowhere\n");
  auto marks = screen->markerTexts();
  EXPECT_NE(std::find(marks.begin(), marks.end(), "line 3: unknown object 'Wombat'"), marks.end());
  EXPECT_NE(std::find(marks.begin(), marks.end(), "line 4: no platform marked 'nowhere'"), marks.end());
  EXPECT_EQ(screen->drawnObjects(), 1u);
}

TEST_F(EditorFixture, TheVerdictOfALevelThatCannotBeWonMarksWhereItFails) {
  open(kStrip, true);
  // A strip 14 m long and nothing after it: the run falls off its end.
  std::string verdict = awaitVerdict();
  EXPECT_EQ(verdict.rfind("not winnable: the first failure at ", 0), 0u) << verdict;
  EXPECT_TRUE(screen->failMarked());
  EXPECT_GT(screen->pathDotCount(), 10u);
}

// A level from an empty file to proven, in the editor alone: platforms, suns and the goal
// placed from the palette, lengths set in the panel, the verdict waited for, then saved with
// its kept replay.
TEST_F(EditorFixture, ALevelBuiltFromEmptyToProvenWithThreeSuns) {
  open("", true);  // no file: a new level, one strip under the falling player
  ASSERT_EQ(screen->model().layout().objects.size(), 1u);
  place("Sun", 2, -0.3);
  place("Grass", 12, -1);
  press("length +", 7);
  place("Sun", 15, 0.5);
  place("Grass", 21, -1);
  press("length +", 7);
  place("Sun", 24, 0.6);
  place("Grass", 30, -1);
  press("length +", 9);
  place("Goal", 36, 0.8);
  EXPECT_TRUE(screen->model().layout().faults.empty());

  EXPECT_EQ(awaitVerdict(), "won with 3 suns");
  EXPECT_GT(screen->pathDotCount(), 100u);
  screen->keyPressed(EditorKey::Save);
  EXPECT_EQ(screen->status(), "Saved and compiled, replay kept");
  LevelRunOptions replay;
  std::string error;
  ASSERT_TRUE(LevelReplay::read(dir.file("Level1_05.replay"), replay, error)) << error;
  EXPECT_EQ(replay.level, 4);
  EXPECT_FALSE(replay.touches.empty());
  auto level = levels::loadLevel(dir.file("Level1_05.plist"), false);
  EXPECT_TRUE(level.loaded);
}

namespace {

const char* kLong =
    "speed 3\n"
    "-3     Grass      -1      14\n"
    ">1     Grass      =+0.5   12\n"
    ">1     Grass      =-0.5   12\n"
    "+10    Goal       ^\n";

struct PlayFixture : EditorFixture {
  std::unique_ptr<EditorHost> host;
  void openHost(const std::string& text) {
    ASSERT_EQ(engine::writeFileAtomically(dir.file("Level1_05.lvl"), text), "");
    engine::HarnessOptions h;
    h.window = EditorScreen::kWindow;
    harness = std::make_unique<engine::Harness>(h);
    reset = std::make_unique<GameReset>();
    host = std::make_unique<EditorHost>(*harness, options(false));
    host->frame();
    screen = host->screen();
  }
  void TearDown() override {
    host.reset();
    EditorFixture::TearDown();
  }
  int playUntilBack(int maxFrames = 60 * 60) {
    int frames = 0;
    while (host->playing() && frames++ < maxFrames) host->frame();
    return frames;
  }
};

}  // namespace

// Played from a point: the level clock starts there and the falling player lands on the
// platform under it; when the run ends the editor is back with the same view and the run drawn.
TEST_F(PlayFixture, PlayFromThePointUnderThePointer) {
  openHost(kLong);
  screen->scrollTo(14);
  double scroll = screen->scroll();
  screen->pointerAt(screen->toWindow(18, 0));  // over the second strip (12 m to 24 m, top -0.5)
  screen->keyPressed(EditorKey::PlayHere);
  ASSERT_TRUE(host->playing());
  EXPECT_NEAR(host->play()->from(), 18, 0.01);
  // Nobody touches: the player stands on the strip, runs off its end 6 m on and falls.
  playUntilBack();
  ASSERT_FALSE(host->playing());
  EXPECT_EQ(harness->find({EditorScreen::kLayerTag}), screen);
  EXPECT_EQ(screen->scroll(), scroll);
  EXPECT_EQ(screen->status().rfind("your run: lost at ", 0), 0u) << screen->status();
  EXPECT_GT(screen->runDotCount(), 20u);
  // It stood on the second strip: its feet at the strip's top (-0.5 m), not on the first
  // strip's (-1 m), for most of the 2 s it takes to run the 6 m to its end.
  const auto& path = screen->runPath();
  int standing = int(std::count_if(path.begin(), path.end(),
                                   [](float y) { return std::fabs(y + 0.5f) < 0.02f; }));
  EXPECT_GT(standing, 60) << "frames on the strip";
  const auto& layout = screen->model().layout();
  // The editor works on as before.
  size_t objects = layout.objects.size();
  screen->keyPressed(EditorKey::Delete);  // nothing selected: nothing goes
  EXPECT_EQ(layout.objects.size(), objects);
}

TEST_F(PlayFixture, EscapeEndsARunFromTheStart) {
  openHost(kLong);
  screen->keyPressed(EditorKey::PlayStart);
  ASSERT_TRUE(host->playing());
  EXPECT_EQ(host->play()->from(), 0);
  for (int i = 0; i < 200; ++i) host->frame();
  host->escape();
  EXPECT_FALSE(host->playing());
  host->frame();
  EXPECT_EQ(harness->find({EditorScreen::kLayerTag}), screen);
  EXPECT_GT(screen->runDotCount(), 0u);
  // Touches reach the editor again.
  harness->drag({600, 400}, {500, 400});
  EXPECT_NE(screen->scroll(), -4);
}

// The checker's findings are written on the course at the object they are about.
TEST_F(EditorFixture, TheCheckersFindingsStandAtTheirObjects) {
  open("speed 3\n-3     Grass      -1      14\n>1     Plank      =\n", true);
  awaitVerdict();
  auto marks = screen->markerTexts();
  EXPECT_NE(std::find_if(marks.begin(), marks.end(),
                         [](const std::string& m) {
                           return m.find("(Plank): params '' must be one number") != std::string::npos;
                         }),
            marks.end());
}
