/*
 * Holds the fixed table that turns an object type number into its facts and its factory. find
 * indexes the table directly with the number, and the yes-or-no helpers go through find, so the
 * bounds check lives in one place. begin and end expose the same rows as a range, which toJson
 * walks to print the facts as text. The table is constant, so nothing needs to be set up or called
 * in order.
 */
#include "gameplay/ObjectKinds.h"

#include "gameplay/Block.h"
#include "gameplay/GlidePedal.h"
#include "gameplay/MoveBlock.h"
#include "gameplay/Pedal.h"
#include "gameplay/SpringPedal.h"
#include "gameplay/WeakPedal.h"

namespace {

// Gives each class a plain function with one shared signature, so a row can store it as a pointer.
// The object comes back as a GameObject and is only made here; its init still has to be called.
template <class T>
engine::Ptr<GameObject> makeObject() {
  return engine::make<T>();
}

using C = ObjectClass;
using N = ObjectNode;
using L = LandingStat;
using P = ParamsRule;

// clang-format off
const ObjectKind kKinds[OBJECT_TYPE_COUNT] = {
  // type                name                  class             factory                   stand  tiled  hurts  node            landing     params
  {OBJECT_PEDAL,       "OBJECT_PEDAL",       C::kPedal,       makeObject<Pedal>,       true,  true,  false, N::kNodeA,      L::kNone,  P::kNone},
  {OBJECT_HAZARD,      "OBJECT_HAZARD",      C::kBlock,       makeObject<Block>,       false, false, true,  N::kNodeBFront, L::kNone,  P::kNone},
  {OBJECT_SUN,         "OBJECT_SUN",         C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
  {OBJECT_HEART,       "OBJECT_HEART",       C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
  {OBJECT_END,         "OBJECT_END",         C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
  {OBJECT_SPRING,      "OBJECT_SPRING",      C::kSpringPedal, makeObject<SpringPedal>, true,  false, false, N::kNodeBFront, L::kNone,  P::kNone},
  {OBJECT_TORCH,       "OBJECT_TORCH",       C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
  {OBJECT_SCENERY,     "OBJECT_SCENERY",     C::kBlock,       makeObject<Block>,       false, false, false, N::kNodeBBack,  L::kNone,  P::kNone},
  {OBJECT_WEAK_LEAF,   "OBJECT_WEAK_LEAF",   C::kWeakPedal,   makeObject<WeakPedal>,   true,  true,  false, N::kNodeBFront, L::kLeaf,  P::kBreakDelay},
  {OBJECT_GLIDE_LEAF,  "OBJECT_GLIDE_LEAF",  C::kGlidePedal,  makeObject<GlidePedal>,  true,  true,  false, N::kNodeBFront, L::kLeaf,  P::kRiseSpeed},
  {OBJECT_MOVE_HAZARD, "OBJECT_MOVE_HAZARD", C::kMoveBlock,   makeObject<MoveBlock>,   false, false, true,  N::kNodeBFront, L::kNone,  P::kSpeedDelayDuration},
  {OBJECT_PLANE,       "OBJECT_PLANE",       C::kPedal,       makeObject<Pedal>,       true,  true,  false, N::kNodeBFront, L::kPlane, P::kNone},
  {OBJECT_UFO,         "OBJECT_UFO",         C::kWeakPedal,   makeObject<WeakPedal>,   true,  true,  false, N::kNodeBFront, L::kUfo,   P::kBreakDelay},
  {OBJECT_END_1,       "OBJECT_END_1",       C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
  {OBJECT_END_2,       "OBJECT_END_2",       C::kBlock,       makeObject<Block>,       false, false, false, N::kCommon,     L::kNone,  P::kNone},
};
// clang-format on

const char* className(ObjectClass c) {
  // There is no default case, so a compiler that checks enum switches can point out a class added
  // without a name here.
  switch (c) {
    case C::kPedal: return "Pedal";
    case C::kWeakPedal: return "WeakPedal";
    case C::kGlidePedal: return "GlidePedal";
    case C::kSpringPedal: return "SpringPedal";
    case C::kMoveBlock: return "MoveBlock";
    case C::kBlock: return "Block";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

const char* nodeName(ObjectNode n) {
  // These spellings are part of the JSON text, so renaming one changes what the Python tools read.
  switch (n) {
    case N::kCommon: return "common";
    case N::kNodeA: return "nodeA";
    case N::kNodeBFront: return "nodeBFront";
    case N::kNodeBBack: return "nodeBBack";
  }
  return "";
}

const char* landingName(LandingStat l) {
  switch (l) {
    // A type that counts no landing gives an empty string, so the key is present in every row.
    case L::kNone: return "";
    case L::kPlane: return "plane";
    case L::kLeaf: return "leaf";
    case L::kUfo: return "ufo";
  }
  return "";
}

const char* paramsName(ParamsRule p) {
  switch (p) {
    // Empty here means that the type reads no params.
    case P::kNone: return "";
    case P::kBreakDelay: return "breakDelay";
    case P::kRiseSpeed: return "riseSpeed";
    case P::kSpeedDelayDuration: return "speedDelayDuration";
  }
  return "";
}

const char* flag(bool b) { return b ? "true" : "false"; }

}  // namespace

namespace ObjectKinds {

const ObjectKind* find(int type) {
  // Both ends are checked because the number may come from level data; 15 is already outside, as
  // the last row is 14.
  if (type < 0 || type >= OBJECT_TYPE_COUNT) return nullptr;
  // The row is found by position, not by comparing its type field, so the rows must stay in
  // enumerator order. Swapping two rows would silently give both types the wrong facts.
  return &kKinds[type];
}

const ObjectKind* begin() { return kKinds; }
// One past the last row, for use as a loop bound; it must not be read.
const ObjectKind* end() { return kKinds + OBJECT_TYPE_COUNT; }

bool isStandable(int type) {
  const ObjectKind* kind = find(type);
  // The null test comes first, so an unknown type reads false and is not dereferenced.
  return kind && kind->standable;
}

bool isTiled(int type) {
  const ObjectKind* kind = find(type);
  return kind && kind->tiled;
}

std::string toJson() {
  std::string out = "[\n";
  for (const ObjectKind* k = begin(); k != end(); ++k) {
    // Key order and spacing count, since the result is compared as text. Names go in without
    // escaping, so they must hold no quotes or backslashes. Row 0 starts with type 0, name
    // OBJECT_PEDAL, class Pedal, standable true.
    out += std::string("  {\"type\": ") + std::to_string(k->type) + ", \"name\": \"" + k->name +
           "\", \"class\": \"" + className(k->objectClass) + "\", \"standable\": " +
           flag(k->standable) + ", \"tiled\": " + flag(k->tiled) + ", \"hurts\": " +
           flag(k->hurts) + ", \"node\": \"" + nodeName(k->node) + "\", \"landing\": \"" +
           landingName(k->landing) + "\", \"params\": \"" + paramsName(k->params) + "\"}";
    // JSON allows no comma after the last element, so the last row gets only the line break.
    out += k + 1 != end() ? ",\n" : "\n";
  }
  return out + "]\n";
}

}  // namespace ObjectKinds
