// CourseLayout: where every object of a level source stands, worked out the way the level
// compiler does it (the course cursor, "+"/">" positions, "^"/"=" heights, mark/back, lists).
//
// The editor draws from it and reports the compiler's faults at their lines while the source is
// being edited. It reads names, types and sizes from the game's catalogue. The compiler itself
// stays the judge of what is written (saving runs it); a test keeps the two in step.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/editor/LevelSource.h"
#include "tools/levels/LevelData.h"

namespace editor {

struct PlacedObject {
  size_t line = 0;   // index into LevelSource::lines
  int list = -1;     // challenge list number, -1 in an ordinary level
  std::string name;
  int type = -1;     // catalogue type (-1 for "Dark")
  double d = 0;      // course position of its left edge, metres
  double top = 0;    // top edge, metres above the screen's middle
  double width = 0, height = 0;  // drawn size in metres (a platform's whole length)
  double speed = 0;  // its scroll speed (the level's unless v= gives one)
  double time = 0;   // level time at which the game creates it
  double arrival = 0;  // level time at which it passes the player's column
  bool platform = false;
};

// A fork line (mark NAME, back NAME) at the platform it names: the one a mark remembers, the one
// a back returns to.
struct ForkMark {
  size_t line = 0;
  bool back = false;
  std::string name;
  int list = -1;
  double d = 0, top = 0;  // the platform's left edge and top
};

struct SourceFault {
  int line = 0;  // 1-based line number, 0 for the whole level
  std::string reason;
};

struct CourseLayout {
  std::vector<PlacedObject> objects;  // in source order
  std::vector<SourceFault> faults;    // every line that the compiler would stop at
  std::vector<ForkMark> forks;        // in source order
  std::map<int, double> listSpeeds;   // challenge list → its speed
  double speed = 0;                   // the (first) course's speed
  bool dark = false;
  bool challenge = false;
  double length = 0;  // level time of the last record of the first course

  // The object on a source line, or null.
  const PlacedObject* onLine(size_t line) const;
  // The scroll speed of a course: a challenge list's own, else the level's (3 when none is set).
  double speedOf(int list) const;
  // Record keys as the compiler numbers them (time order), for the course of `list`.
  std::vector<size_t> recordOrder(int list) const;
};

CourseLayout layOut(const LevelSource& source, const levels::Catalogue& catalogue);

// Game constants the compiler works with.
constexpr double kPlayerX = -2.0;   // the player's column, metres from the screen's centre
constexpr double kSpawnX = 5.0;     // objects are made just beyond the right edge
constexpr double kGroundTop = -1.5;  // a challenge list's rainbow ground

}  // namespace editor
