// The editor's screen through the harness's real input path: the palette and taps place, drags
// move, keys delete, undo and save, and the verdict comes back on screen with its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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
  void openChallenge(const std::string& text, bool verdict) {
    ASSERT_EQ(engine::writeFileAtomically(dir.file("Level1_05.lvl"), text), "");
    auto o = options(verdict);
    o.challenge = true;
    engine::HarnessOptions h;
    h.window = EditorScreen::kWindow;
    harness = std::make_unique<engine::Harness>(h);
    reset = std::make_unique<GameReset>();
    harness->run(EditorScreen::scene(o));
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

// A list's speed is typed in the entry; a list is removed whole, the later ones numbered down.
TEST_F(EditorFixture, ChallengeListHeadersAreEditedAndListsRemoved) {
  const std::string text =
      "list 0\nspeed 3\n+2 Sun ^+1\n\nlist 1\nspeed 4\n+3 Thistle ^\n\nlist 2   # last\nspeed 5\n"
      "+4 Sun ^+1\n";
  openChallenge(text, false);
  press("next list");
  ASSERT_EQ(screen->currentList(), 1);
  press("list speed");
  ASSERT_EQ(screen->entryText(), "speed 4");
  screen->keyPressed(EditorKey::Backspace);
  screen->typeText("6");
  screen->keyPressed(EditorKey::Enter);
  EXPECT_EQ(screen->model().layout().speedOf(1), 6);
  EXPECT_EQ(screen->model().layout().speedOf(2), 5);

  press("delete list");
  EXPECT_EQ(screen->model().listCount(), 2);
  EXPECT_TRUE(screen->model().layout().faults.empty());
  EXPECT_EQ(screen->model().layout().speedOf(1), 5);  // the last list, now list 1
  EXPECT_EQ(screen->model().source().lines[*screen->model().listHeaderLine(1)].text,
            "list 1   # last");
  screen->keyPressed(EditorKey::Undo);
  screen->keyPressed(EditorKey::Undo);
  EXPECT_EQ(screen->model().text(), text);
}

// The challenge verdict on screen: the lists' results in the panel, the failing list named at
// the top and its failure marked when it is on the course.
TEST_F(EditorFixture, TheChallengeVerdictNamesAndMarksTheFailingList) {
  std::string text = "list 0\nspeed 3\n+3 Sun ^+1\n+8 Sun ^+1\n\nlist 1\nspeed 3\n";
  for (int w = 0; w < 4; ++w)
    for (int k = 0; k < 12; ++k)
      text += std::to_string(4 + 5 * w) + " Thistle " + formatNumber(-1.2 + 0.5 * k) + "\n";
  openChallenge(text, true);
  std::string verdict = awaitVerdict();
  EXPECT_EQ(verdict.rfind("list 1 not survivable: the first failure at ", 0), 0u) << verdict;
  auto rows = screen->listVerdictTexts();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rfind("0 ok   1 fails ", 0), 0u) << rows[0];
  EXPECT_FALSE(screen->failMarked());  // list 0 is on the course
  EXPECT_GT(screen->pathDotCount(), 10u);
  press("next list");
  EXPECT_TRUE(screen->failMarked());
}

const char* kFork =
    "speed 3\n"
    "-3     Grass      -1      14\n"
    "mark A\n"
    ">1.5   Grass      =+0.5   6\n"
    "+2     Sun        ^+0.5\n"
    "back A\n"
    ">1.5   Grass      =-0.5   6\n";

// Forks stand as flags on the platform they name; a tap opens the line in the panel's entry,
// where typing, Enter and Delete change it, each one step.
TEST_F(EditorFixture, ForksAreEditedAddedAndRemovedFromTheirFlags) {
  open(kFork);
  const auto& layout = screen->model().layout();
  ASSERT_TRUE(screen->forkFlag("mark A"));
  ASSERT_TRUE(screen->forkFlag("back A"));
  EXPECT_NEAR(layout.objects[3].d, 12.5, 1e-9);  // ">1.5" after the first strip, as marked

  // Renamed: the back line no longer finds its mark, and the compiler's fault says so.
  harness->tap(*screen->forkFlag("mark A"));
  ASSERT_EQ(screen->textSelection(), 2u);
  EXPECT_EQ(screen->entryText(), "mark A");
  screen->keyPressed(EditorKey::Backspace);
  screen->typeText("R");
  screen->keyPressed(EditorKey::Enter);
  EXPECT_EQ(screen->model().source().lines[2].text, "mark R");
  auto marks = screen->markerTexts();
  EXPECT_NE(std::find(marks.begin(), marks.end(), "line 6: no platform marked 'A'"), marks.end());
  screen->keyPressed(EditorKey::Undo);
  EXPECT_EQ(screen->model().text(), kFork);

  // Deleted: the last strip now follows the second one.
  harness->tap(*screen->forkFlag("back A"));
  ASSERT_EQ(screen->textSelection(), 5u);
  screen->keyPressed(EditorKey::Delete);
  EXPECT_NEAR(layout.objects[3].d, 20, 1e-9);
  screen->keyPressed(EditorKey::Undo);
  EXPECT_NEAR(layout.objects[3].d, 12.5, 1e-9);

  // Added from the selected object's panel: a mark after the second strip, a back after the sun.
  show(15);
  harness->tap(screen->toWindow(15, -0.6));  // the second strip
  ASSERT_EQ(screen->selection(), 3u);
  press("mark here");
  EXPECT_EQ(screen->model().source().lines[4].text, "mark B");
  EXPECT_EQ(screen->entryText(), "mark B");  // open to be renamed at once
  screen->keyPressed(EditorKey::Cancel);
  EXPECT_FALSE(screen->editingText());
  harness->tap(screen->toWindow(14.85, 0.2));  // the sun
  ASSERT_EQ(screen->selection(), 5u);
  press("back here");
  EXPECT_EQ(screen->model().source().lines[6].text, "back B");
  EXPECT_TRUE(screen->forkFlag("mark B") && screen->forkFlag("back B"));
  screen->keyPressed(EditorKey::Undo);
  screen->keyPressed(EditorKey::Undo);
  EXPECT_EQ(screen->model().text(), kFork);
}

// An object's p= and v= texts are typed in the entry: every number of a moving hazard's
// params, not only the first the buttons step.
TEST_F(EditorFixture, AnObjectsParamsAndSpeedAreTypedInTheEntry) {
  open(kStrip);
  harness->tap(screen->toWindow(6.3, -0.5));  // the heart
  ASSERT_EQ(screen->selection(), 2u);
  auto heart = [&] { return screen->model().source().lines[2].object; };
  struct Step {
    const char* button;
    const char* typed;
    EditorKey end;
    const char* params;
    const char* speed;
  } steps[] = {
      {"edit p=", "0.8, 1.5", EditorKey::Enter, "0.8,1.5", ""},  // one word: no spaces
      {"edit v=", "4.5", EditorKey::Enter, "0.8,1.5", "4.5"},
      {"edit v=", "9", EditorKey::Cancel, "0.8,1.5", "4.5"},     // closed unapplied
      {"edit p=", "", EditorKey::Enter, "0.8,1.5", "4.5"},       // as it was: no step
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button + std::string(" ") + step.typed);
    press(step.button);
    ASSERT_TRUE(screen->editingText());
    if (std::string(step.button) == "edit p=" && *step.typed)
      while (!screen->entryText().empty()) screen->keyPressed(EditorKey::Backspace);
    screen->typeText(step.typed);
    screen->keyPressed(step.end);
    EXPECT_FALSE(screen->editingText());
    EXPECT_EQ(heart().params, step.params);
    EXPECT_EQ(heart().speed, step.speed);
  }
  EXPECT_EQ(screen->model().layout().onLine(2)->speed, 4.5);
  screen->keyPressed(EditorKey::Undo);
  screen->keyPressed(EditorKey::Undo);
  EXPECT_EQ(screen->model().text(), kStrip);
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
  EXPECT_NEAR(host->play()->startTime(), 6, 1e-9);  // 18 m at 3 m/s
  // Nobody touches: the player stands on the strip, runs off its end 6 m on and falls, some
  // 2 s after the clock started at 6 s.
  playUntilBack();
  ASSERT_FALSE(host->playing());
  float lostAt = 0;
  ASSERT_EQ(std::sscanf(screen->status().c_str(), "your run: lost at %f s", &lostAt), 1)
      << screen->status();
  EXPECT_GT(lostAt, 7.5f);
  EXPECT_LT(lostAt, 10.f);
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
