/*
 * Walks a level source from top to bottom and turns its object lines into positions in metres and
 * creation times. One cursor carries state from line to line: the course speed, the platform that
 * relative positions refer to, the marked platforms and the number of objects so far. A bad line
 * throws a Fault, which the loop catches and records with its line number before going on to the
 * next line. Checks that need the whole level, such as the numbering of lists, come after the
 * loop.
 */
#include "tools/editor/CourseLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>

#include "gameplay/ObjectKinds.h"

namespace editor {

namespace {

const char* kGroundName = "GroundRainbow";

struct Fault {
  std::string reason;
};

double number(const std::string& text) {
  if (text.empty()) throw Fault{"'' is not a number"};
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
    // The compiler takes Python's float(): "inf" and "nan" read, but no level wants them.
    throw Fault{"'" + text + "' is not a number"};
  }
  return v;
}

bool isPlatformType(int type) { return ObjectKinds::isStandable(type); }

struct Platform {
  double d = 0, top = 0, length = 0;
};

// What later lines depend on. The optionals stay empty until a line fills them, which is how an
// object before any speed or a '>' before any platform is noticed.
struct Cursor {
  std::optional<double> speed;
  std::optional<Platform> platform;
  std::map<std::string, Platform> marks;
  int items = 0;
};

}  // namespace

const PlacedObject* CourseLayout::onLine(size_t line) const {
  for (const auto& o : objects)
    if (o.line == line) return &o;
  return nullptr;
}

// Returns indexes into objects, not line numbers. Times are already rounded to hundredths, so
// 7.671 and 7.674 tie at 7.67 and the smaller d goes first; if that ties too, source order stays.
std::vector<size_t> CourseLayout::recordOrder(int list) const {
  std::vector<size_t> order;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].list == list) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const auto &x = objects[a], &y = objects[b];
    return x.time != y.time ? x.time < y.time : x.d < y.d;
  });
  return order;
}

double CourseLayout::speedOf(int list) const {
  auto it = listSpeeds.find(list);
  if (list >= 0 && it != listSpeeds.end()) return it->second;
  return speed > 0 ? speed : 3;
}

CourseLayout layOut(const LevelSource& source, const levels::Catalogue& catalogue) {
  CourseLayout out;
  Cursor cursor;
  int list = -1;
  std::map<int, int> listSizes;
  auto sizeOf = [&](const std::string& name, int& type) {
    const auto* entry = catalogue.find(name);
    if (!entry) throw Fault{"unknown object '" + name + "'"};
    // The ground counts as type 0 whatever its catalogue entry says, but the entry must exist for
    // its size.
    type = name == kGroundName ? 0 : entry->type;
    return std::pair<double, double>(entry->width, entry->height);
  };
  for (size_t i = 0; i < source.lines.size(); ++i) {
    const SourceLine& line = source.lines[i];
    try {
      if (line.isObject) {
        const ObjectLine& o = line.object;
        int type = -1;
        std::pair<double, double> size{0, 0};
        if (o.name != "Dark") {
          size = sizeOf(o.name, type);
        }
        if (!cursor.speed) throw Fault{"'speed' must come before the first object"};
        double d;
        if (o.where[0] == '>' || o.where[0] == '+') {
          if (!cursor.platform) throw Fault{std::string("'") + o.where[0] + "' needs a platform before it"};
          std::string rest = o.where.substr(1);
          // '>' counts from the platform's right end and may stand alone; '+' counts from its left
          // edge and needs a number. For a platform at 10 of length 3, ">2" gives 15 and "+2"
          // gives 12.
          d = o.where[0] == '>' ? cursor.platform->d + cursor.platform->length +
                                      (rest.empty() ? 0.0 : number(rest))
                                : cursor.platform->d + number(rest);
        } else {
          d = number(o.where);
        }
        double top;
        if (o.name == "Dark") {
          top = number(o.height);
        } else if (o.height[0] == '^' || o.height[0] == '=') {
          if (!cursor.platform)
            throw Fault{std::string("'") + o.height[0] + "' needs a platform before it"};
          double offset = o.height.size() > 1 ? number(o.height.substr(1)) : 0.0;
          // '^' adds the object's own height so that its bottom edge rests on the platform, while
          // '=' lines up the top edges. With a platform top of 0.5 and a height of 0.8, "^" gives
          // 1.3 and "=" gives 0.5.
          top = cursor.platform->top + offset + (o.height[0] == '^' ? size.second : 0.0);
        } else {
          top = number(o.height);
        }
        double length = o.length.empty() ? 0.0 : number(o.length);
        double speed = *cursor.speed;
        if (!o.speed.empty()) {
          speed = number(o.speed);
          if (speed <= 0) throw Fault{"v= must be above 0 (objects scroll to the left)"};
        }
        PlacedObject p;
        p.line = i;
        p.list = list;
        p.name = o.name;
        p.type = type;
        p.d = d;
        p.top = top;
        p.speed = speed;
        p.width = size.first;
        p.height = size.second;
        if (type >= 0 && isPlatformType(type)) {
          p.platform = true;
          double extent = size.first;
          // Only whole pieces count: with a width of 1.5, a length of 4 gives 2 pieces, so 3
          // metres. A length below one piece, or none, leaves a single piece, and type 5 ignores
          // the length.
          if (type != 5 && length >= size.first) extent = std::floor(length / size.first) * size.first;
          p.width = extent;
          // Moved only once d and top have been worked out from the previous platform and no check
          // is left that can throw, so a faulty line leaves the cursor where it was.
          cursor.platform = Platform{d, top, extent};
        }
        // The course speed decides when the object reaches the player; its own speed decides how
        // long it takes over the 7 metres from kSpawnX to kPlayerX. At d = 30 and course speed 3
        // it arrives at 10, so it is made at 7.67, or at 9.00 with v=7. Negative results become 0.
        double arrival = d / *cursor.speed;
        p.arrival = arrival;
        double t = std::max(0.0, arrival - (kSpawnX - kPlayerX) / speed);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", t);  // round(t, 2), as the compiler does
        p.time = std::strtod(buf, nullptr);
        out.objects.push_back(p);
        ++cursor.items;
        ++listSizes[list];
        continue;
      }
      std::string text = line.text.substr(0, line.text.find('#'));
      std::istringstream in(text);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      if (words.empty()) continue;
      const std::string& word = words[0];
      auto value = [&]() -> const std::string& {
        if (words.size() < 2) throw Fault{"'" + word + "' needs a value"};
        return words[1];
      };
      if (word == "title") {
        continue;
      } else if (word == "speed") {
        const std::string& v = value();
        if (cursor.items) throw Fault{"the speed is set once, before the first object of a course"};
        cursor.speed = number(v);
        if (*cursor.speed <= 0) throw Fault{"speed must be above 0 (objects scroll to the left)"};
        if (out.speed == 0) out.speed = *cursor.speed;
        if (list >= 0) out.listSpeeds[list] = *cursor.speed;
      } else if (word == "mark") {
        const std::string& v = value();
        if (!cursor.platform) throw Fault{"'mark' needs a platform before it"};
        // Stored as a copy, so platforms placed later don't change where 'back' returns to.
        cursor.marks[v] = *cursor.platform;
        out.forks.push_back({i, false, v, list, cursor.platform->d, cursor.platform->top});
      } else if (word == "back") {
        const std::string& v = value();
        auto it = cursor.marks.find(v);
        if (it == cursor.marks.end()) throw Fault{"no platform marked '" + v + "'"};
        cursor.platform = it->second;
        out.forks.push_back({i, true, v, list, it->second.d, it->second.top});
      } else if (word == "dark") {
        out.dark = true;
      } else if (word == "list") {
        const std::string& v = value();
        char* end = nullptr;
        long n = std::strtol(v.c_str(), &end, 10);
        if (*end != '\0' || n < 0) throw Fault{"lists must be numbered 0.." };
        if (listSizes.count(int(n))) throw Fault{"list " + v + " given twice"};
        list = int(n);
        listSizes[list] = 0;
        out.challenge = true;
        // A list is a course of its own: speed, marks and item count start afresh, so it needs its
        // own 'speed' line. The ground then stands in as the first platform, so "^" works at once.
        cursor = Cursor{};
        cursor.platform = Platform{0, kGroundTop, 1e9};
      } else if (!word.empty() && std::string("-+>0123456789.").find(word[0]) != std::string::npos) {
        throw Fault{"an object line is: WHERE NAME HEIGHT [LENGTH] [p=PARAMS] [v=SPEED] [flip]"};
      } else {
        throw Fault{"unknown word '" + word + "'"};
      }
    } catch (const Fault& f) {
      out.faults.push_back({int(i) + 1, f.reason});
    }
  }
  if (out.challenge) {
    // The map runs in ascending order, so k has to match the list numbers in turn: 0, 1, 3 fails
    // at 3, where k is 2. Key -1 holds objects placed before any list.
    int k = 0;
    for (const auto& [n, count] : listSizes) {
      if (n == -1) continue;
      if (n != k++) {
        out.faults.push_back({0, "lists must be numbered 0.." + std::to_string(listSizes.size() - 1)});
        break;
      }
      if (count == 0) out.faults.push_back({0, "list " + std::to_string(n) + " is empty"});
    }
  } else if (out.objects.empty()) {
    out.faults.push_back({0, "no objects"});
  }
  int first = out.challenge ? 0 : -1;
  for (const auto& o : out.objects)
    if (o.list == first) out.length = std::max(out.length, o.time);
  return out;
}

}  // namespace editor
