// CourseModel: the level tools' own model of a run, for planning touches.
//
// It follows the game's rules of motion frame by frame (scroll motion, gravity, the jump chain,
// platforms arming and catching the player, hazards, pick-ups, breaking, gliding and springing
// platforms, moving hazards) from the level file alone. It knows what a player can see — where
// every object of the course is and how it moves — and nothing of the game's insides, so the
// bot uses it to choose touch times and then proves them on the real game.
//
// The state is a plain value: copying it is how the planner branches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/levels/LevelData.h"

namespace levels {

constexpr float kFrame = 1.0f / 60.0f;

// The fixed facts of one object of a script, worked out once.
struct CourseObject {
  int type = -1;
  float time = 0;            // creation time
  float speed = 0;           // the record's signed speed
  float x0 = 0, y0 = 0;      // start point (bottom-left) in points
  float boxW = 0, boxH = 0;  // trigger box in points
  float textureH = 0;        // picture height in points
  float scrollV = 0;         // points per second of the scroll motion (signed)
  float param1 = 0, param2 = 0, param3 = 0;
  bool moving = false;  // a moving hazard with its three numbers
  int frameCount = 1;
  bool ground = false;  // the rainbow ground
};

struct Course {
  std::vector<CourseObject> objects;  // in record order
  bool dark = false;
  float length = 0;
  int sunsOffered = 0, heartsOffered = 0, torchesOffered = 0;
};

// Builds the course of one script; records that make no object are left out.
Course buildCourse(const LevelFile& level, size_t script, const Catalogue& catalogue,
                   bool withRainbow);

struct ObjectState {
  int index = 0;  // into Course::objects
  int age = 0;    // frames of scroll motion run
  float x = 0, y = 0;
  float checkClock = 0;
  float timer = 0, fall = 0, duration = 0;  // break delay / move delay, fall speed, move time
  int springFrames = -1;                    // frames until a landed spring launches the player
  bool scrolling = true, inside = false, armed = false, breaking = false, gliding = false;
};

struct PlayerState {
  float y = 0, v = 0;
  int mode = -1;   // 0 normal, 1 first jump, 2 second jump
  int pedal = -1;  // course index of the platform stood on
  bool standing = false, firstFall = true, sprung = false, active = false;
  int hp = 3;
  bool hurting = false;
  float hurtClock = 0;
};

struct RunState {
  int frame = 0;  // frames of level time run
  size_t nextRecord = 0;
  std::vector<ObjectState> live;
  PlayerState player;
  bool dead = false, won = false;
  int endKind = -1;  // 0, 1 or 2 for the level end touched
  int suns = 0, hearts = 0, hits = 0, torches = 0, jumps = 0;
  int leaf = 0, plane = 0, ufo = 0;
};

class CourseModel {
 public:
  explicit CourseModel(const Course& course) : course_(course) {}
  RunState start() const;
  // A touch before the next frame: a jump request.
  void touch(RunState& s) const;
  // Whether a touch now would do anything.
  bool canJump(const RunState& s) const;
  void step(RunState& s) const;
  const Course& course() const { return course_; }
  // The player's column: where the game places it (Player::startPoint), in design points.
  static constexpr float kPlayerX = 134;
  static constexpr int kFirstPlayableFrame = 30;

 private:
  void land(RunState& s, int index, ObjectState& o) const;
  void pedalTick(RunState& s, ObjectState& o) const;
  void blockTick(RunState& s, ObjectState& o) const;
  void hurt(RunState& s) const;
  const Course& course_;
};

}  // namespace levels
