// Harness: runs the real game headless for a test or a tool.
//
// One harness sets up a clean world and tears it down again: the director reset to the window
// size asked for, the resource root, a fresh temporary directory as the writable path (so the
// key-value store starts empty and is deleted afterwards), an in-process host that records every
// call, a recording audio backend, and a null renderer or — when asked — the headless EGL
// renderer, which can write screenshots. Frames are stepped with an explicit dt.
//
// Touch points are in ENGINE coordinates: window points with the origin at the bottom-left and y
// up, the same coordinates the game places nodes in. The harness converts them to the host's view
// coordinates (origin top-left) before handing them to the director, so touches take the real
// input path. Only one harness may live at a time: it owns process-wide singletons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/host/InProcessHost.h"
#include "engine/testing/TempDirectory.h"

namespace engine {

class Node;
class Renderer;
class Scene;

struct HarnessOptions {
  Size window{480, 320};
  // Empty keeps the default (the repo's assets, then the staged resources).
  std::string resourceRoot;
  // The EGL renderer (screenshots); falls back to the null renderer with a log line when EGL
  // is not available.
  bool eglRenderer = false;
};

class Harness {
 public:
  using HarnessOptions = engine::HarnessOptions;  // also reachable as Harness::HarnessOptions

  explicit Harness(HarnessOptions options = {});
  ~Harness();
  // The resource root of harnesses made without one ("" is the source tree's assets): a tool
  // that plays a level kept in another folder (the level editor's prover) points every run there.
  static void setDefaultResourceRoot(const std::string& root);
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  host::InProcessHost& host() { return *host_; }
  RecordingAudioBackend& audio() { return *audio_; }
  Renderer* renderer() const { return renderer_.get(); }
  // True when the EGL renderer is drawing (screenshots work).
  bool hasPixels() const { return eglActive_; }
  // The writable directory of this harness (holds "zunbaro.db").
  const std::string& storeDirectory() const { return storeDir_.path(); }
  const Size& windowSize() const { return options_.window; }

  // Runs `scene` (the first scene enters at once).
  void run(Ptr<Scene> scene);
  // Steps the director `frames` times by dt seconds.
  void step(float dt = 1.0f / 60.0f, int frames = 1);
  // Steps whole frames of 1/60 s until `seconds` have passed.
  void advance(float seconds);

  // A touch that begins and ends at the point without moving.
  void tap(const Vec2& point);
  // A touch from `from` to `to` in `steps` moves, one 1/60 s frame stepped after each move.
  void drag(const Vec2& from, const Vec2& to, int steps = 10);
  // The pieces of a touch, for gestures the two above do not cover (a held touch).
  void touchDown(const Vec2& point);
  void touchMove(const Vec2& point);
  void touchUp(const Vec2& point);
  void pressBack();

  Scene* runningScene() const;
  // Follows child tags from the running scene: {98, 500} is the child tagged 500 of the child
  // tagged 98. Null when a tag is missing; the scene itself for an empty path.
  Node* find(const std::vector<int>& tagPath) const;
  // The text of a TextLabel or AtlasLabel; empty for any other node (or null).
  static std::string labelText(const Node* node);

  // Writes the last frame as a PNG. False (with a log line) without the EGL renderer.
  bool screenshot(const std::string& pngPath);

 private:
  Vec2 toView(const Vec2& enginePoint) const;
  void resetWorld();

  HarnessOptions options_;
  TempDirectory storeDir_;
  std::shared_ptr<host::InProcessHost> host_;
  std::shared_ptr<RecordingAudioBackend> audio_;
  std::shared_ptr<Renderer> renderer_;
  bool eglActive_ = false;
  int touchId_ = 0;
  bool touching_ = false;
};

}  // namespace engine
