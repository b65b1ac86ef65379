// Action: something that changes a node over time, run by the action manager.
//
// The manager calls step(dt) once a frame with the scaled frame time; an interval action turns
// that into update(fraction) with fraction = elapsed / duration clamped to [0, 1] (a zero duration
// finishes at once with update(1)). Instant actions act once, in their first step. Subclasses
// override startWithTarget() to capture their start state and update() to apply a fraction;
// the game derives its own interval actions this way.
#pragma once

#include <limits>

#include "engine/base/Ptr.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Called when the action starts running on `target`; restarts it from the beginning.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Called when the action finishes or is stopped.
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const { return true; }
  virtual void step(float dt) = 0;
  // Applies the fraction t in [0, 1].
  virtual void update(float t) { (void)t; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }

 protected:
  float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  // An infinite duration (for example a distance over speed 0) never advances past fraction 0.
  explicit ActionInterval(float duration = 0) { duration_ = duration; }

  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
  }
  bool isDone() const override { return elapsed_ >= duration_; }
  void step(float dt) override {
    // The first step after the start already counts its frame: an action begun during a frame
    // has been running for one frame time when the next frame updates it.
    elapsed_ += dt;
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    if (!(duration_ < std::numeric_limits<float>::infinity())) t = 0;  // speed 0: stays put
    if (t > 1) t = 1;
    if (t < 0) t = 0;
    update(t);
  }
  float getElapsed() const { return elapsed_; }

 protected:
  float elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
  }
  bool isDone() const override { return done_; }
  void step(float dt) override {
    (void)dt;
    update(1);
    done_ = true;
  }

 private:
  bool done_ = false;
};

}  // namespace engine
