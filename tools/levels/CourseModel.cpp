/*
 * Runs a level as plain arithmetic, one sixtieth of a second per step, so that touch plans can be
 * tried without the game. buildCourse turns a script's records into fixed facts in points, and the
 * CourseModel methods then advance a RunState the caller owns, with touches applied between steps.
 * Each step scrolls the live objects, creates those now due, moves the player and then lets every
 * older object react through pedalTick or blockTick, which call land and hurt. Live objects refer
 * to the course by index, and an index of -1 marks one as gone until the step's final sweep.
 */
#include "tools/levels/CourseModel.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameObject.h"
#include "gameplay/MotionRules.h"
#include "gameplay/ObjectKinds.h"
#include "gameplay/Pedal.h"
#include "gameplay/Player.h"
#include "gameplay/PlaySpace.h"
#include "shell/ScreenMetrics.h"
#include "tools/levels/LevelCheck.h"

namespace levels {

namespace {

// The game's own rules of motion, in the game's play space: design points on every window, so
// one model holds for every screen the game runs on.
using MotionRules::kPointsPerMetre;
const float kHalfW = ScreenMetrics::design().halfWidth, kHalfH = ScreenMetrics::design().halfHeight;
constexpr float kGravity = MotionRules::kGravity;
constexpr float kJump = MotionRules::kFirstJumpSpeed, kAirJump = MotionRules::kAirJumpSpeed;
constexpr float kWalkOffDrop = MotionRules::kWalkOffSpeed;
constexpr float kPlayerW = MotionRules::kPlayerBoxWidth * kPointsPerMetre;
constexpr float kPlayerH = MotionRules::kPlayerBoxHeight * kPointsPerMetre;
const float kBandLeft = PlaySpace::deathZoom().getMinX(), kBandRight = PlaySpace::deathZoom().getMaxX();
constexpr float kCheckInterval = MotionRules::kOverlapCheckInterval;
// Where the game places the player when play starts.
const engine::Vec2 kPlayerStart = Player::startPoint();

// The class that plays a type, as the game's object table says (every course object's type is
// one of the table's).
ObjectClass classOf(int type) { return ObjectKinds::find(type)->objectClass; }

// Edges that merely meet do not count: a box from 0 to 10 and one starting at 10 do not overlap.
// The arming and leaving tests of pedalTick depend on this.
bool overlaps(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
  return !(ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay);
}

float frameStep(float speed) { return MotionRules::stepPoints(speed, kFrame); }

}  // namespace

// A script index past the end gives a course with only the dark flag set, without even the
// rainbow. The order of the objects matters: step creates them strictly in sequence, and start
// expects ground objects at the front.
Course buildCourse(const LevelFile& level, size_t script, const Catalogue& catalogue,
                   bool withRainbow) {
  Course course;
  course.dark = level.dark;
  if (script >= level.scripts.size()) return course;
  const auto& records = level.scripts[script].records;
  course.length = records.empty() ? 0 : records.back().time;
  auto add = [&](const Record& r) {
    if (r.name == "Dark") return;
    const CatalogueEntry* e = catalogue.find(r.name);
    if (!e || !ObjectKinds::find(e->type)) return;
    CourseObject o;
    o.type = e->type;
    o.time = r.time;
    o.speed = r.speed;
    o.ground = r.name == "GroundRainbow";
    o.frameCount = std::max(1, e->frameCount);
    // The unscaled picture height is rounded to a whole number before scaling back: 50.3 points at
    // scale 0.5 is 100.6, becomes 101 and gives 50.5. The result can therefore differ slightly
    // from boxH.
    o.textureH = std::round(e->height * kPointsPerMetre / e->scaleY) * e->scaleY;
    float length = r.length > 0 ? r.length : e->width;
    // Tiled objects get whole tiles and at least one: with width 2, scale 1 and record length 5, n
    // is 2.5, so the box is 2 tiles or 4 metres long. A length of 0 still gives one tile.
    if (ObjectKinds::isTiled(o.type)) {
      float n = r.length / (e->width * e->scaleX);
      length = (n >= 1 ? std::floor(n) : 1) * e->width;
    }
    o.boxW = length * kPointsPerMetre;
    o.boxH = e->height * kPointsPerMetre;
    o.x0 = kHalfW + r.x * kPointsPerMetre;
    // The record's y places the top of the picture relative to the screen centre, so the height is
    // subtracted to get the bottom edge.
    o.y0 = kHalfH - o.textureH + r.y * kPointsPerMetre;
    // A speed of 0 keeps scrollV at 0, which step reads as no scroll motion, and avoids dividing
    // by zero here.
    if (r.speed != 0) {
      double duration =
          MotionRules::kScrollSeconds / (std::fabs(r.speed) * MotionRules::kScrollSpeedFactor);
      o.scrollV = float(double(r.speed < 0 ? -(MotionRules::kScrollDistance + MotionRules::kScrollOffset)
                                           : MotionRules::kScrollDistance - MotionRules::kScrollOffset) /
                        duration);
    }
    // Up to three comma-separated numbers are read. "2,5" gives 2, 5 and 0, and a fourth piece is
    // ignored.
    std::vector<std::string> parts;
    std::string rest = r.params;
    for (size_t at; (at = rest.find(',')) != std::string::npos; rest = rest.substr(at + 1)) {
      parts.push_back(rest.substr(0, at));
    }
    parts.push_back(rest);
    float values[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size() && i < 3; ++i) parseNumber(parts[i], values[i]);
    o.param1 = values[0];
    o.param2 = values[1];
    o.param3 = values[2];
    o.moving = classOf(o.type) == ObjectClass::kMoveBlock && !r.params.empty();
    if (classOf(o.type) == ObjectClass::kGlidePedal) o.param1 = std::fabs(o.param1);
    if (o.type == OBJECT_SUN) ++course.sunsOffered;
    if (o.type == OBJECT_HEART) ++course.heartsOffered;
    if (o.type == OBJECT_TORCH) ++course.torchesOffered;
    course.objects.push_back(o);
  };
  if (withRainbow) {
    Record rainbow;
    rainbow.name = "GroundRainbow";
    rainbow.x = -4.6f;
    rainbow.y = -1.5f;
    rainbow.length = 2000;
    add(rainbow);
  }
  for (const auto& r : records) add(r);
  return course;
}

// The player stays inactive until step reaches kFirstPlayableFrame. Only ground objects at the
// head of the list are made here; the loop stops at the first other object.
RunState CourseModel::start() const {
  RunState s;
  s.player.y = kPlayerStart.y;
  // The rainbow ground is made before the loop's first frame.
  while (s.nextRecord < course_.objects.size() && course_.objects[s.nextRecord].ground) {
    const auto& o = course_.objects[s.nextRecord];
    ObjectState st;
    st.index = int(s.nextRecord++);
    st.x = o.x0;
    st.y = o.y0;
    s.live.push_back(st);
  }
  return s;
}

bool CourseModel::canJump(const RunState& s) const {
  if (s.dead || s.won || !s.player.active || s.frame <= kFirstPlayableFrame) return false;
  return s.player.mode == 0 || s.player.mode == 1 || s.player.sprung;
}

// Allows two jumps per landing: mode goes 0, 1, 2, and a third touch is refused until land resets
// it. A spring launch counts as a fresh start, so the touch after it is a first jump and leaves
// the air jump available.
void CourseModel::touch(RunState& s) const {
  if (!canJump(s)) return;
  auto& p = s.player;
  if (p.mode == 0 || p.sprung) {
    p.mode = 1;
    p.v = kJump;
    p.sprung = false;
  } else {
    p.mode = 2;
    p.v = kAirJump;
  }
  ++s.jumps;
}

// After a hit the player cannot be hurt for one second, counted down in step. From 3 hp, the third
// counted hit without a heart between ends the run.
void CourseModel::hurt(RunState& s) const {
  auto& p = s.player;
  if (p.hurting) return;
  ++s.hits;
  --p.hp;
  if (p.hp <= 0) s.dead = true;
  p.hurting = true;
  p.hurtClock = 1.0f;
}

// The player is caught only when not rising, but the object is marked inside either way, so it
// cannot catch the player until they have left and armed it again. Breaking, gliding and springing
// also start regardless of the player's speed.
void CourseModel::land(RunState& s, int index, ObjectState& o) const {
  const auto& c = course_.objects[o.index];
  auto& p = s.player;
  o.inside = true;
  if (p.v <= 0) {
    switch (ObjectKinds::find(c.type)->landing) {
      case LandingStat::kPlane: ++s.plane; break;
      case LandingStat::kLeaf: ++s.leaf; break;
      case LandingStat::kUfo: ++s.ufo; break;
      case LandingStat::kNone: break;
    }
    p.pedal = index;
    p.standing = true;
    p.v = 0;
    p.mode = 0;
  }
  if (classOf(c.type) == ObjectClass::kWeakPedal) o.breaking = true;
  if (classOf(c.type) == ObjectClass::kGlidePedal && c.param1 != 0) {
    o.scrolling = false;
    o.gliding = true;
  }
  // The small subtraction stops rounding error from adding a frame: 5 pictures give 0.7 seconds,
  // or 42 frames, where a product slightly above 42 would otherwise round up to 43.
  if (classOf(c.type) == ObjectClass::kSpringPedal) o.springFrames = int(std::ceil(c.frameCount * 0.14f / kFrame - 0.01f));
}

// A platform must be armed by the player being above it before it can catch them, so coming up
// from below passes through. Landing is tested before arming, so the two take at least two calls.
void CourseModel::pedalTick(RunState& s, ObjectState& o) const {
  const auto& c = course_.objects[o.index];
  auto& p = s.player;
  float px = kPlayerX, py = p.y;
  bool over = px + Pedal::kPlayerSpan > o.x && px < o.x + c.boxW;
  if (!o.inside) {
    if (c.ground) {
      if (o.armed && py <= Pedal::kGroundLandY) land(s, o.index, o);
      if (!o.armed && py >= Pedal::kGroundArmY && over)
        o.armed = true;
      else if (o.armed && !over)
        o.armed = false;
    } else {
      if (o.armed && overlaps(o.x, o.y, c.boxW, c.boxH, px, py, kPlayerW, kPlayerH))
        land(s, o.index, o);
      if (!o.armed && py >= o.y + c.boxH && over)
        o.armed = true;
      else if (o.armed && !over)
        o.armed = false;
    }
  } else {
    // Standing puts the feet at the top edge, where a plain overlap test would already fail. The
    // extra margin keeps the player on the platform.
    bool leave =
        c.ground ? py > Pedal::kGroundLeaveY
                 : !overlaps(o.x, o.y, c.boxW, c.boxH + Pedal::kLeaveMargin, px, py, kPlayerW,
                             kPlayerH);
    if (leave) {
      // Leaving an old platform must not drop a player who already stands on another one.
      if (p.pedal == -1 || p.pedal == o.index) {
        p.standing = false;
        p.pedal = -1;
      }
      o.inside = false;
      o.armed = false;
    }
  }
}

void CourseModel::blockTick(RunState& s, ObjectState& o) const {
  const auto& c = course_.objects[o.index];
  o.checkClock += kFrame;
  if (o.checkClock < kCheckInterval) return;
  // The clock restarts from zero, dropping any excess, so contact is noticed only at these checks
  // and not on every frame.
  o.checkClock = 0;
  if (!overlaps(o.x, o.y, c.boxW, c.boxH, kPlayerX, s.player.y, kPlayerW, kPlayerH)) return;
  switch (c.type) {
    case OBJECT_HAZARD:
    case OBJECT_MOVE_HAZARD:
      hurt(s);
      break;
    case OBJECT_SUN:
      ++s.suns;
      o.index = -1;
      break;
    case OBJECT_HEART:
      ++s.hearts;
      s.player.hp = std::min(s.player.hp + 1, 3);
      o.index = -1;
      break;
    case OBJECT_TORCH:
      ++s.torches;
      o.index = -1;
      break;
    case OBJECT_END:
    case OBJECT_END_1:
    case OBJECT_END_2:
      s.won = true;
      s.endKind = c.type == OBJECT_END ? 0 : c.type == OBJECT_END_1 ? 1 : 2;
      break;
    default:
      break;
  }
}

void CourseModel::step(RunState& s) const {
  if (s.dead || s.won) return;
  auto& p = s.player;
  // Actions: the scroll motions and the springs' launch animations.
  for (auto& o : s.live) {
    const auto& c = course_.objects[o.index];
    if (o.scrolling && c.scrollV != 0) {
      ++o.age;
      // The position is recomputed from the start point, which discards any other movement.
      // Glides, falls and delayed moves therefore last only once scrolling is false.
      o.x = c.x0 + c.scrollV * float(o.age) * kFrame;
      o.y = c.y0;
    }
    if (o.springFrames > 0 && --o.springFrames == 0) {
      o.springFrames = -1;
      p.v = kJump;
      p.sprung = true;
    }
  }
  if (s.frame == kFirstPlayableFrame) {
    p = PlayerState{};
    p.y = kPlayerStart.y;
    p.mode = 0;
    p.active = true;
  }
  // The level loop: objects whose time has come.
  size_t before = s.live.size();
  float elapsed = float(s.frame) * kFrame;
  // Objects must be in time order, since one that is not yet due holds back all those behind it.
  // Several due together are made in the same step.
  while (s.nextRecord < course_.objects.size() && elapsed >= course_.objects[s.nextRecord].time) {
    const auto& c = course_.objects[s.nextRecord];
    ObjectState st;
    st.index = int(s.nextRecord++);
    st.x = c.x0;
    st.y = c.y0;
    if (classOf(c.type) == ObjectClass::kWeakPedal) st.timer = c.param1;
    if (c.moving) {
      st.timer = c.param2;
      st.duration = c.param3;
    }
    s.live.push_back(st);
  }
  ++s.frame;
  // The player.
  if (p.active) {
    if (p.y < Player::kDeathY || p.hp <= 0) {
      s.dead = true;
      return;
    }
    if (p.hurting && (p.hurtClock -= kFrame) <= 0) p.hurting = false;
    // This comes before the standing test because touch leaves standing set; otherwise the jump
    // would be cancelled by snapping back to the platform.
    if (p.v > 0) {
      float d = frameStep(p.v);
      p.v -= kGravity * kFrame;
      p.y += d;
    } else if (p.standing) {
      if (p.pedal >= 0) {
        for (const auto& o : s.live) {
          if (o.index == p.pedal) p.y = o.y + course_.objects[o.index].textureH;
        }
      }
      p.firstFall = false;
    } else {
      // The speed is set again on every frame of a walk-off, so the player falls at a steady rate
      // until a touch changes the mode. The opening drop is exempt and accelerates normally.
      if (!p.firstFall && p.mode == 0 && !p.sprung) p.v = kWalkOffDrop;
      float d = frameStep(p.v);
      p.v -= kGravity * kFrame;
      p.y += d;
    }
  }
  // The objects, in the order they were made; those made this frame start next frame.
  for (size_t i = 0; i < before && !s.won && !s.dead; ++i) {
    auto& o = s.live[i];
    if (o.index < 0) continue;
    const auto& c = course_.objects[o.index];
    if (ObjectKinds::isStandable(c.type)) {
      pedalTick(s, o);
      if (classOf(c.type) == ObjectClass::kWeakPedal) {
        // The platform keeps scrolling during its break delay. Once the timer runs out it falls
        // faster each frame and drifts at the record's speed.
        if (o.breaking && (o.timer -= kFrame) <= 0) o.scrolling = false;
        if (o.timer <= 0) {
          o.breaking = false;
          o.fall -= kGravity * kFrame;
          o.x += frameStep(c.speed);
          o.y += frameStep(o.fall);
        }
      }
      if (classOf(c.type) == ObjectClass::kGlidePedal && o.gliding) {
        o.x += frameStep(c.speed);
        // Height changes only while the player is on the platform, but the sideways glide
        // continues after they leave.
        if (o.inside) o.y += frameStep(c.param1);
      }
    } else {
      blockTick(s, o);
      // blockTick may just have marked a pick-up as gone, but c still refers to its course entry,
      // so the index is tested again.
      if (o.index >= 0 && c.moving) {
        if (o.timer >= 0 && (o.timer -= kFrame) <= 0) o.scrolling = false;
        float dy = 0;
        if (o.timer <= 0 && o.duration >= 0) {
          dy = frameStep(c.param1);
          o.duration -= kFrame;
        }
        o.x += frameStep(c.speed);
        o.y += dy;
      }
    }
    // Leaving the play band on the side it travels to.
    if (o.index >= 0) {
      float right = o.x + c.boxW;
      // Only the side ahead is tested, so an object that starts beyond the opposite edge can still
      // enter.
      if ((c.speed < 0 && kBandLeft > right) || (c.speed >= 0 && o.x > kBandRight)) o.index = -1;
    }
  }
  if (!s.won && !s.dead) {
    // Removal waits until the loop has finished, because erasing inside it would shift the
    // positions that the count in before relies on.
    s.live.erase(std::remove_if(s.live.begin(), s.live.end(),
                                [](const ObjectState& o) { return o.index < 0; }),
                 s.live.end());
  }
}

}  // namespace levels
