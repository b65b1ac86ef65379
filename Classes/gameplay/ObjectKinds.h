// ObjectKinds: one row per object type of the catalogue, with every fact the game and its tools
// read about a type: the class that plays it, whether the player lands on it, whether it is drawn
// as a row of tiles, which play node it sits in, which landing statistic it counts and which rule
// its "params" follow.
//
// The factory, the level loop's node choice, the player's landing counters, the level checker and
// the bot's course model all read this table; the Python asset and level tools read the same facts
// from "tools/assets/object_kinds.json", which a test keeps equal to ObjectKinds::toJson(). Adding
// a type is one row here (and one line in that file).
#pragma once

#include <string>

#include "engine/base/Ptr.h"

class GameObject;

// The object types of the catalogue's "type" key.
enum TagObjectType {
  OBJECT_PEDAL = 0,         // ordinary platform
  OBJECT_HAZARD = 1,        // hurts, plays its hurt animation
  OBJECT_SUN = 2,           // collected: a sun
  OBJECT_HEART = 3,         // collected: a cure
  OBJECT_END = 4,           // level end, result 0
  OBJECT_SPRING = 5,        // launches the player
  OBJECT_TORCH = 6,         // collected: light in the dark
  OBJECT_SCENERY = 7,       // nothing happens
  OBJECT_WEAK_LEAF = 8,     // drops away after a delay; a leaf landing
  OBJECT_GLIDE_LEAF = 9,    // rides away with the player; a leaf landing
  OBJECT_MOVE_HAZARD = 10,  // hurts; leaves the scroll after a delay and climbs or sinks
  OBJECT_PLANE = 11,        // ordinary platform; a paper-plane landing
  OBJECT_UFO = 12,          // drops away after a delay; a flying-saucer landing
  OBJECT_END_1 = 13,        // level end, result 1
  OBJECT_END_2 = 14,        // level end, result 2
  OBJECT_TYPE_COUNT = 15,
};

// The class that plays a type (each has its own factory in the row).
enum class ObjectClass { kPedal, kWeakPedal, kGlidePedal, kSpringPedal, kMoveBlock, kBlock };

// Where the level loop puts an object: the common node (pick-ups and level ends, drawn from the
// common sheet), node A (ordinary platforms), node B in front, or node B behind the rest (scenery).
enum class ObjectNode { kCommon, kNodeA, kNodeBFront, kNodeBBack };

// The per-level landing statistic a landing on the type counts.
enum class LandingStat { kNone, kPlane, kLeaf, kUfo };

// What the type's "params" must be: nothing read, one number (the break delay or the rise speed),
// or, when present, three numbers (speed,delay,duration).
enum class ParamsRule { kNone, kBreakDelay, kRiseSpeed, kSpeedDelayDuration };

struct ObjectKind {
  TagObjectType type;
  const char* name;  // the enumerator's name, for the generated file
  ObjectClass objectClass;
  engine::Ptr<GameObject> (*make)();
  bool standable;  // the player lands on it (the platforms and the spring)
  bool tiled;      // a platform: its "frames" are one row of tiles, all drawn
  bool hurts;      // hurts the player: its entry needs a "hurt" frame list
  ObjectNode node;
  LandingStat landing;
  ParamsRule params;
};

namespace ObjectKinds {

// The row of `type`, or null for a number outside the table (0 to OBJECT_TYPE_COUNT - 1).
const ObjectKind* find(int type);
// Every row, in type order.
const ObjectKind* begin();
const ObjectKind* end();
// Shorthands that read false for an unknown type.
bool isStandable(int type);
bool isTiled(int type);
// The table's facts as the JSON text the Python tools read (one row a line).
std::string toJson();

}  // namespace ObjectKinds
