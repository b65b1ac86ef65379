// ExampleScreen: the shape every screen of the game takes, small enough to copy.
//
//   - a layer class with a class-wide scene() that the page table registers;
//   - the layer's own touches at TouchPriority::kPlayLayer (here: a touch anywhere counts a jump);
//   - a menu of buttons (menus sit at TouchPriority::kMenu by themselves);
//   - a per-frame tick scheduled on enter, and an action started from a button;
//   - a pause popup (engine::Popup) over everything, closed by its own button or the back key,
//     pausing the layer's tick and actions while it is up.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Popup.h"
#include "engine/scene/Scene.h"

class ExampleScreen : public engine::Layer {
 public:
  static constexpr int kLayerTag = 98;
  static constexpr int kMenuTag = 1;
  static constexpr int kPopupTag = 800;
  static constexpr int kRunnerTag = 10;
  static constexpr engine::Vec2 kPauseButton{440, 290};
  static constexpr engine::Vec2 kMoveButton{40, 290};
  static constexpr engine::Vec2 kResumeButton{240, 160};
  static constexpr engine::Size kButtonSize{60, 40};

  static engine::Ptr<engine::Scene> scene();
  ExampleScreen();

  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override;
  void keyBackClicked() override;

  void tick(float dt);
  void openPause();

  int jumps() const { return jumps_; }
  int ticks() const { return ticks_; }
  int backPresses() const { return backPresses_; }
  engine::Popup* pausePopup() const;

 private:
  int jumps_ = 0;
  int ticks_ = 0;
  int backPresses_ = 0;
};
