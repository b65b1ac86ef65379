// The editor's model: what it writes is what the compiler reads, every change can be taken back,
// a killed editor loses at most one change, and a failed save keeps the edit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <string>
#include <vector>

#include "engine/testing/TempDirectory.h"
#include "tools/editor/EditorModel.h"
#include "engine/storage/AtomicFile.h"

using namespace editor;

namespace {

const std::string kRepo = ZB_SOURCE_DIR;
const std::string kSources = kRepo + "/assets-src/levels";

levels::Catalogue catalogue() {
  static levels::Catalogue c = levels::loadCatalogue(kRepo + "/assets/gameobjects.plist");
  return c;
}

std::vector<std::string> keptLevels() {
  std::vector<std::string> names;
  DIR* dir = opendir(kSources.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    std::string n = e->d_name;
    if (n.size() > 4 && n.substr(n.size() - 4) == ".lvl") names.push_back(n.substr(0, n.size() - 4));
  }
  if (dir) closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

struct Workspace {
  engine::TempDirectory dir;
  EditorFiles files(const std::string& name = "Level1_05") const {
    EditorFiles f;
    f.source = dir.path() + "/" + name + ".lvl";
    f.compiled = dir.path() + "/" + name + ".plist";
    f.replay = dir.path() + "/" + name + ".replay";
    f.compiler = kRepo + "/tools/levels/compile_levels.py";
    return f;
  }
  EditorModel open(const std::string& text, const std::string& name = "Level1_05") const {
    auto f = files(name);
    if (!text.empty()) {
      EXPECT_EQ(engine::writeFileAtomically(f.source, text), "");
    }
    EditorModel model(catalogue(), f);
    model.open();
    return model;
  }
};

const char* kSmall =
    "title small\n"
    "speed 3\n"
    "-3     Grass      -1      14   # the strip\n"
    "+9     Heart      ^+0.1\n"
    ">1.2   Grass      =+0.3   6\n"
    "+2     Thistle    ^\n";

}  // namespace

// Every kept level, written back by the editor field by field, compiles to the very plist the
// asset build made from the hand-written source; the editor's layout finds every record where
// the compiler put it.
TEST(EditorSource, EveryKeptLevelRoundTripsToTheSamePlist) {
  Workspace ws;
  auto names = keptLevels();
  ASSERT_GE(names.size(), 33u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto text = engine::readWholeFile(kSources + "/" + name + ".lvl");
    ASSERT_TRUE(text);
    // Every object line written from its fields, not kept as the text read.
    auto source = LevelSource::parse(*text);
    for (auto& line : source.lines)
      if (line.isObject) line.text.clear();
    EditorModel model = ws.open(source.write(), name);
    EXPECT_FALSE(model.dirty());
    EXPECT_TRUE(model.layout().faults.empty());
    auto result = model.save();
    ASSERT_TRUE(result.compiled) << result.message;
    auto ours = engine::readWholeFile(model.files().compiled);
    auto theirs = engine::readWholeFile(kRepo + "/assets/levels/" + name + ".plist");
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(*ours, *theirs);

    bool challenge = name == "Level1_09";
    auto file = levels::loadLevel(model.files().compiled, challenge);
    ASSERT_TRUE(file.loaded);
    const auto& layout = model.layout();
    for (size_t k = 0; k < file.scripts.size(); ++k) {
      auto order = layout.recordOrder(challenge ? int(k) : -1);
      ASSERT_EQ(order.size(), file.scripts[k].records.size());
      for (size_t r = 0; r < order.size(); ++r) {
        const auto& placed = layout.objects[order[r]];
        const auto& record = file.scripts[k].records[r];
        EXPECT_EQ(placed.name, record.name);
        EXPECT_NEAR(placed.time, record.time, 1e-4);
        EXPECT_NEAR(placed.top, record.y, 1e-3);
        EXPECT_NEAR(kPlayerX + placed.speed * (placed.arrival - placed.time), record.x, 1e-3);
      }
    }
  }
}

TEST(EditorSource, ObjectLinesAreWrittenFromTheirFields) {
  auto source = LevelSource::parse(">1.3 Plank = 6 p=0.8 v=4 flip # drops\n3 Sun\nmark low\n");
  ASSERT_TRUE(source.lines[0].isObject);
  const auto& o = source.lines[0].object;
  EXPECT_EQ(o.where, ">1.3");
  EXPECT_EQ(o.length, "6");
  EXPECT_EQ(o.params, "0.8");
  EXPECT_EQ(o.speed, "4");
  EXPECT_TRUE(o.flip);
  EXPECT_EQ(writeObjectLine(o), ">1.3   Plank      =       6 p=0.8 v=4 flip # drops");
  EXPECT_FALSE(source.lines[1].isObject);  // two fields: the compiler's fault to report
  // Lines nobody changed are written as they were read.
  EXPECT_EQ(source.write(), ">1.3 Plank = 6 p=0.8 v=4 flip # drops\n3 Sun\nmark low\n");
}

// Lines end where the compiler's reader ends them (a lone CR too), so the editor's line numbers
// are the compiler's and what it writes reads back unchanged.
TEST(EditorSource, LinesBreakWhereTheCompilerBreaksThem) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"speed 3\r\n-3 Grass x 4\r\n", {"speed 3", "-3 Grass x 4"}},
      {"speed 3\r-3 Grass x 4", {"speed 3", "-3 Grass x 4"}},
      {"a\n\r\r\r", {"a", "", "", ""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\vb\fc\xc2\x85" "d\xe2\x80\xa8" "e", {"a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) {
    auto source = LevelSource::parse(c.text);
    std::vector<std::string> texts;
    for (const auto& line : source.lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(LevelSource::parse(source.write()).write(), source.write());
  }
}

// A source the compiler rejects opens with its faults at their lines, as the compiler words them.
TEST(EditorSource, FaultsComeAtTheirLines) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"speed 3\n-3 Grass -1 4\n+1 Wombat ^\n", 3, "unknown object 'Wombat'"},
      {"-3 Grass -1 4\n", 1, "'speed' must come before the first object"},
      {"speed 3\n+1 Sun 0\n", 2, "'+' needs a platform before it"},
      {"speed 3\n-3 Grass -1 4\nback nowhere\n", 3, "no platform marked 'nowhere'"},
      {"speed 3\n-3 Grass x 4\n", 2, "'x' is not a number"},
      {"speed 3\nfrobnicate\n", 2, "unknown word 'frobnicate'"},
      {"speed 0\n", 1, "speed must be above 0 (objects scroll to the left)"},
      {"speed 3\n1 Sun\n", 2, "an object line is: WHERE NAME HEIGHT [LENGTH] [p=PARAMS] [v=SPEED] [flip]"},
      {"speed 3\n", 0, "no objects"},
  };
  Workspace ws;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EditorModel model = ws.open(c.text);
    ASSERT_FALSE(model.layout().faults.empty());
    EXPECT_EQ(model.layout().faults[0].line, c.line);
    EXPECT_EQ(model.layout().faults[0].reason, c.reason);
    // Saving keeps the text and says the compiler stopped, at the same line.
    auto result = model.save();
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(result.compiled);
    if (c.line > 0) {
      EXPECT_NE(result.message.find("line " + std::to_string(c.line)), std::string::npos)
          << result.message;
    }
  }
}

TEST(EditorModel, PlaceMoveDeleteAndTheirUndo) {
  Workspace ws;
  EditorModel model = ws.open(kSmall);
  std::string original = model.text();

  size_t sun = model.place("Sun", 7.04, 0.52);
  const PlacedObject* placed = model.layout().onLine(sun);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->name, "Sun");
  EXPECT_NEAR(placed->d, 7.0, 1e-9);  // snapped to the 0.1 m grid
  EXPECT_NEAR(placed->top, 0.5, 1e-9);

  // A platform moved carries what stands on it; relative forms stay relative.
  size_t strip = 4;  // ">1.2 Grass =+0.3 6"
  double thistleBefore = model.layout().onLine(5)->d;
  ASSERT_TRUE(model.move(strip, 0.5, -0.2));
  EXPECT_EQ(model.source().lines[strip].object.where, ">1.7");
  EXPECT_EQ(model.source().lines[strip].object.height, "=+0.1");
  EXPECT_NEAR(model.layout().onLine(5)->d, thistleBefore + 0.5, 1e-9);

  model.setGrid(0);
  ASSERT_TRUE(model.moveTo(sun, 8.123, 1.0));
  EXPECT_EQ(model.source().lines[sun].object.where, "8.123");

  ASSERT_TRUE(model.remove(3));  // the heart
  EXPECT_EQ(model.layout().objects.size(), 4u);

  ObjectLine plank = model.source().lines[3].object;  // the second strip, now line 3
  plank.name = "Plank";
  plank.params = "0.8";
  ASSERT_TRUE(model.setValues(3, plank));
  EXPECT_NE(model.text().find("p=0.8"), std::string::npos);

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(model.undo());
  EXPECT_EQ(model.text(), original);
  EXPECT_FALSE(model.undo());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(model.redo());
  EXPECT_NE(model.text().find("p=0.8"), std::string::npos);
  EXPECT_FALSE(model.redo());
}

TEST(EditorModel, KeepsAtLeastAHundredUndoSteps) {
  Workspace ws;
  EditorModel model = ws.open(kSmall);
  std::string original = model.text();
  for (int i = 0; i < 150; ++i) model.move(3, 0.1, 0);
  int undone = 0;
  while (model.undo()) ++undone;
  EXPECT_EQ(undone, 150);
  EXPECT_EQ(model.text(), original);
}

TEST(EditorModel, PlacesIntoTheChallengeListAsked) {
  Workspace ws;
  EditorModel model = ws.open("list 0\nspeed 3\n+2 Sun ^+1\nlist 1\nspeed 4\n+3 Thistle ^\n", "Level1_09");
  size_t line = model.place("Heart", 6, 0, 0);
  EXPECT_EQ(line, 3u);
  EXPECT_EQ(model.layout().onLine(line)->list, 0);
  line = model.place("Sun", 6, 0, 1);
  EXPECT_EQ(model.layout().onLine(line)->list, 1);
  EXPECT_TRUE(model.layout().faults.empty());
}

// Saving: the source is replaced whole, the previous one kept as the backup, the compiler's
// file written, the kept replay copied; the journal of unsaved changes is gone.
TEST(EditorModel, SaveWritesSourceBackupAndLevelFile) {
  Workspace ws;
  EditorModel model = ws.open(kSmall);
  model.place("Sun", 5, 1);
  EXPECT_TRUE(model.dirty());
  EXPECT_TRUE(engine::fileExists(model.journalPath()));
  std::string replay = ws.dir.path() + "/proven.replay";
  ASSERT_EQ(engine::writeFileAtomically(replay, "replay text\n"), "");
  auto result = model.save(replay);
  EXPECT_TRUE(result.saved && result.compiled && result.replayKept) << result.message;
  EXPECT_FALSE(model.dirty());
  EXPECT_EQ(*engine::readWholeFile(model.files().source), model.text());
  EXPECT_EQ(*engine::readWholeFile(model.files().source + ".bak"), kSmall);
  EXPECT_EQ(*engine::readWholeFile(model.files().replay), "replay text\n");
  EXPECT_FALSE(engine::fileExists(model.journalPath()));
  auto level = levels::loadLevel(model.files().compiled, false);
  ASSERT_TRUE(level.loaded);
  EXPECT_EQ(level.scripts[0].records.size(), 5u);
}

// A save that cannot be written (the directory read-only or gone, the disk full) says so and
// keeps the edit, the old source on disk and the journal.
TEST(EditorModel, AFailedSaveSaysSoAndKeepsTheEdit) {
  enum Trouble { kReadOnly, kDiskFull };
  for (Trouble trouble : {kReadOnly, kDiskFull}) {
    SCOPED_TRACE(trouble);
    if (trouble == kReadOnly && geteuid() == 0) continue;  // root writes anyway
    Workspace ws;
    EditorModel model = ws.open(kSmall);
    for (int i = 0; i < 40; ++i) model.place("Sun", 5 + i, 1);
    std::string edited = model.text();
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (trouble == kReadOnly) {
      ASSERT_EQ(chmod(ws.dir.path().c_str(), 0555), 0);
    } else {
      // Files may not grow past what the old source holds: the new one does not fit.
      signal(SIGXFSZ, SIG_IGN);
      rlimit small = before;
      small.rlim_cur = 600;
      setrlimit(RLIMIT_FSIZE, &small);
    }
    auto result = model.save();
    chmod(ws.dir.path().c_str(), 0755);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message.rfind("Not saved", 0), 0u) << result.message;
    EXPECT_TRUE(model.dirty());
    EXPECT_EQ(model.text(), edited);
    EXPECT_EQ(*engine::readWholeFile(model.files().source), kSmall);
    EXPECT_EQ(*engine::readWholeFile(model.journalPath()), edited);
    EXPECT_TRUE(model.save().saved);
  }
}

// An editor killed after some changes: the next start offers them back, whole.
TEST(EditorModel, TheJournalOffersBackWhatAKilledEditorHadNotSaved) {
  Workspace ws;
  std::string edited;
  {
    EditorModel model = ws.open(kSmall);
    model.place("Sun", 5, 1);
    model.move(3, 1, 0);
    edited = model.text();
  }  // no save: as if the editor were killed here
  EditorModel again = ws.open("");
  ASSERT_TRUE(again.journalOffered());
  EXPECT_EQ(*again.journalOffered(), edited);
  again.takeJournal();
  EXPECT_EQ(again.text(), edited);
  EXPECT_TRUE(again.undo());
  EXPECT_EQ(again.text(), kSmall);

  again.dropJournal();
  EditorModel third = ws.open("");
  EXPECT_FALSE(third.journalOffered());
}

TEST(EditorModel, AMissingSourceStartsANewLevel) {
  Workspace ws;
  EditorModel model(catalogue(), ws.files("Level2_03"));
  model.open();
  EXPECT_TRUE(model.layout().faults.empty());
  ASSERT_EQ(model.layout().objects.size(), 1u);
  EXPECT_TRUE(model.layout().objects[0].platform);
}
