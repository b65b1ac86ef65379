// GameApp: the game's one application object. The engine calls it when launching has finished
// and when the app goes to the background and comes back; its launch sequence computes the screen
// metrics, prepares pictures and sounds, loads the shared interface sheet and runs the main menu.
#pragma once

#include "engine/core/Application.h"
#include "shell/ScreenMetrics.h"

class GameApp : public engine::Application, public ScreenMetrics {
 public:
  static constexpr double kFrameInterval = 1.0 / 60.0;

  GameApp() = default;
  ~GameApp() override = default;

  // Hands the ground-floor services the record's settings they follow (music and effects on or
  // off). The launch does it, and so does every game reset.
  static void connectSettings();

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
