// Play from a point: the level file the editor plays holds, at the point's level time, what the
// whole level has on the screen then, where it stands then; everything later comes as it comes
// in the whole level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/testing/TempDirectory.h"
#include "tools/editor/EditorModel.h"
#include "tools/editor/EditorPlay.h"
#include "tools/editor/LevelRoot.h"

using namespace editor;

namespace {

const std::string kRepo = ZB_SOURCE_DIR;
constexpr double kScreenLeft = -240 / 53.0, kScreenRight = 240 / 53.0;  // metres

struct Cut {
  levels::LevelFile whole, cut;
  double start = 0;
};

Cut cutAt(const std::string& levelName, double fromD) {
  engine::TempDirectory dir("zb-edit-cut");
  EditorFiles files;
  files.source = dir.file(levelName + ".lvl");
  files.compiled = dir.file(levelName + ".plist");
  files.compiler = kRepo + "/tools/levels/compile_levels.py";
  auto text = engine::readWholeFile(kRepo + "/assets-src/levels/" + levelName + ".lvl");
  EXPECT_TRUE(text);
  EXPECT_EQ(engine::writeFileAtomically(files.source, text.value_or("")), "");
  EditorModel model(levels::loadCatalogue(kRepo + "/assets/gameobjects.plist"), files);
  model.open();
  Cut out;
  out.start = clockAt(model, fromD);
  EXPECT_EQ(compileLevelText(files.python, files.compiler, model.text(), dir.path(),
                             dir.file("whole.plist")), "");
  EXPECT_EQ(compileLevelText(files.python, files.compiler, courseFrom(model, fromD), dir.path(),
                             dir.file("cut.plist"), out.start), "");
  out.whole = levels::loadLevel(dir.file("whole.plist"), false);
  out.cut = levels::loadLevel(dir.file("cut.plist"), false);
  return out;
}

bool sameObject(const levels::Record& a, const levels::Record& b) {
  return a.name == b.name && a.params == b.params && a.flipX == b.flipX &&
         std::fabs(a.y - b.y) < 1e-3 && std::fabs(a.speed - b.speed) < 1e-3;
}

// Where a record of the whole level stands at level time t (records scroll at their speed,
// which is negative).
double xAt(const levels::Record& r, double t) { return r.x + r.speed * (t - r.time); }

}  // namespace

TEST(PlayFromHere, TheClockStartsAtThePointWithTheScreenAsTheWholeLevelHasIt) {
  struct Case {
    const char* level;
    double fromD;
  } cases[] = {{"Level1_03", 30}, {"Level2_01", 75.5}, {"Level4_06", 120}, {"Level3_02", 0.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " from " + std::to_string(c.fromD));
    Cut cut = cutAt(c.level, c.fromD);
    ASSERT_TRUE(cut.whole.loaded && cut.cut.loaded);
    const auto& whole = cut.whole.scripts.at(0).records;
    const auto& part = cut.cut.scripts.at(0).records;
    EXPECT_GT(cut.start, 0);
    size_t matched = 0, onScreenAtStart = 0;
    for (const auto& r : whole) {
      bool later = r.time >= cut.start - 1e-4;
      double x = xAt(r, cut.start);
      // On the screen then: its left edge, or a platform's last metre (its tiles may fall short
      // of the length given by less than one).
      bool onScreen = !later && x <= kScreenRight + 0.01 &&
                      (x >= kScreenLeft || x + r.length - 1 >= kScreenLeft);
      if (!later && !onScreen) continue;
      onScreenAtStart += onScreen;
      // Later ones are the whole level's own records; those on the screen are made when the
      // clock starts, where they stand then.
      bool found = false;
      for (const auto& p : part) {
        if (!sameObject(r, p)) continue;
        if (later ? std::fabs(p.time - r.time) < 1e-4 && std::fabs(p.x - r.x) < 1e-3
                  : std::fabs(p.time - cut.start) < 1e-4 && std::fabs(p.x - x) < 0.05) {
          found = true;
          break;
        }
      }
      EXPECT_TRUE(found) << r.name << " at time " << r.time << " x " << r.x;
      matched += found;
    }
    // Nothing comes before the clock's start, and nothing the whole level does not have.
    for (const auto& p : part) EXPECT_GE(p.time, cut.start - 1e-4) << p.name;
    EXPECT_GE(part.size(), matched);
    EXPECT_GT(onScreenAtStart, 0u) << "at least the platform under the player";
    EXPECT_LE(part.size(), whole.size());
    EXPECT_NEAR(cut.cut.length(), cut.whole.length(), 1e-3) << "the progress bar's length";
  }
}
