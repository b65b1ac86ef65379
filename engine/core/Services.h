// Services: the engine's process-wide services in one object.
//
// The director, the file finder, the texture and sprite-frame caches, the audio service, the
// notification centre, the view and the host backend are members of one object, and their
// `getInstance()` / `getShared()` / `host::backend()` hand out these members. `Services::reset()`
// puts a fresh object in the same place, so every service is back to what a freshly started
// process has, and a service added here is reset with the rest: there is no list to keep.
//
// The object lives for the whole process and keeps its address across resets, so a pointer to a
// service stays valid (it then points at the fresh one). It is never destroyed: nodes held by
// other process-wide objects unschedule themselves through the director until the very end.
//
// Kept outside on purpose: the key-value store (it must close, and save, when the host shuts it
// down or the process exits; reset() closes it too), the loaded fonts (read-only faces, loaded
// once per process), the log's settings, and the texture content ids (they never repeat in a
// process, so a renderer's table can never confuse an old texture with a new one).
#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/host/Host.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

class Services {
 public:
  static Services& current();
  // Back to a freshly started process: the director drops its scenes first, while every service
  // their nodes use is still there; then a fresh object replaces this one in place.
  static void reset();

  // Declared in the order they may use each other: the director, last, goes first on a reset.
  Files files;
  TextureCache textures;
  FrameCache frames;
  Audio audio;
  NotificationCenter notifications;
  View view;
  std::shared_ptr<host::Backend> host;
  Director director;

 private:
  Services() = default;
  ~Services() = default;
};

}  // namespace engine
