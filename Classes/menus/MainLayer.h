// MainLayer: the game's first screen and its hub.
//
// The first visit in a process plays the maker's splash for five seconds; then, and at once on
// every later visit, the title shows its looping logo and one menu: start (level select),
// trophies, help, shop, Facebook, challenge, invite, quit and the music and effects switches.
// Over it open the nine help pages, the invitation dialog (Facebook or Kakao) and, through the
// host, the quit confirmation. The heart counter sits at the bottom.
//
// Two values are shared by every main menu of the process: whether the splash has played, and
// whether one of the menu's boards (help, invitation) is open, which most buttons obey.
#pragma once

#include <string>

#include "engine/base/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shell/GameState.h"

namespace engine {
class Ref;
class Sprite;
class ToggleButton;
class Menu;
}  // namespace engine

class MainLayer : public engine::Layer {
 public:
  // Tags of the overlay nodes.
  static constexpr int kTagSplashLogo = 8;
  static constexpr int kTagHelpBackdrop = 500;
  static constexpr int kTagHelpMenu = 501;
  static constexpr int kTagHelpPage = 600;  // a child of the help backdrop
  static constexpr int kTagInviteBackdrop = 502;
  static constexpr int kTagInviteMenu = 503;

  static constexpr float kSplashSeconds = 5.0f;
  static constexpr int kHelpPageCount = 9;

  // A scene holding one main menu.
  static engine::Ptr<engine::Scene> scene();
  MainLayer();
  ~MainLayer() override;

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void showUI();
  void showMenus();
  void tick(float dt);

  void menuPlayClick(engine::Ref* sender);
  void menuTrophyClick(engine::Ref* sender);
  void menuHelpClick(engine::Ref* sender);
  void showNextHelp(engine::Ref* sender);
  void goSimpleShop(engine::Ref* sender);
  void goFacebook(engine::Ref* sender);
  void menuChallengeClick(engine::Ref* sender);
  void menuInviteClick(engine::Ref* sender);
  void showInviteConfirm();
  void hideInviteConfirm(engine::Ref* sender);
  void inviteByFacebook(engine::Ref* sender);
  void inviteByKakao(engine::Ref* sender);
  void menuQuitClick(engine::Ref* sender);
  void showQuitConfirm();
  void menuOptionMusicClick(engine::Ref* sender);
  void menuOptionSoundClick(engine::Ref* sender);
  bool isLoggedIn();

  // Read-outs for the screen's tests.
  static bool isSplashShown() { return menus().splashShown; }
  static bool isBoardOpen() { return menus().boardOpen; }
  engine::Menu* mainMenu() const { return menu_.get(); }
  engine::ToggleButton* musicSwitch() const { return musicSwitch_.get(); }
  engine::ToggleButton* soundSwitch() const { return soundSwitch_.get(); }
  engine::Sprite* facebookBadge() const { return badge_.get(); }
  engine::Sprite* titleLogo() const { return logo_.get(); }
  int helpPageCounter() const { return helpPage_; }


 private:
  bool helpShown() const;
  // Removes the help pages without paging to the end (the back key); the sheet stays loaded.
  void closeHelp();

  int helpPage_ = 0;
  engine::WeakPtr<engine::Sprite> badge_;
  engine::WeakPtr<engine::Sprite> logo_;
  engine::WeakPtr<engine::Menu> menu_;
  engine::WeakPtr<engine::ToggleButton> musicSwitch_;
  engine::WeakPtr<engine::ToggleButton> soundSwitch_;
  std::string titlePicture_;  // the title sheet in use, empty until loaded
  std::string titleFrames_;

  static GameState::Menus& menus() { return GameState::current().menus; }
};
