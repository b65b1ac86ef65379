// LoginFacebookScene: the Facebook shop, the way into challenge mode. It shows the Facebook
// leaderboard (a native view the host lays over the window) and leads on to the shop before a
// level. The view exists from the building of the scene to its leaving, and is made anew when a
// log-in answer arrives while the scene is on screen. Every view shown is removed again: a scene
// built and replaced before it ever entered removes its view when it is destroyed, unless a newer
// Facebook shop has shown its own since (the host keeps one view).
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shell/GameState.h"

class LoginFacebookScene : public engine::Layer {
 public:
  static constexpr int kFacebookButtonTag = 0;
  static constexpr int kBackButtonTag = 1;
  static constexpr int kNextButtonTag = 2;
  static constexpr int kPanelTag = 100;
  static constexpr const char* kLoginNotification = "onLoginCallback";

  static engine::Ptr<engine::Scene> scene();
  LoginFacebookScene() = default;
  ~LoginFacebookScene() override;
  bool init();

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void tick(float dt);
  void addRankView();
  void loginCallback(engine::Ref* message);
  void goFacebook(engine::Ref* sender);
  void goBack(engine::Ref* sender);
  void goNext(engine::Ref* sender);

 private:
  // Removes the host's view when this scene showed the one on screen.
  void removeRankView();

  engine::Node* letter_ = nullptr;  // the badge on the Facebook button, a child of it
  // The scene whose leaderboard view the host shows, if any (kept in the game state).
  static const engine::Node*& rankViewOwner() { return GameState::current().rankViewOwner; }
};
