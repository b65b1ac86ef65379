// The main menu's boards: the help pages, the invitation dialog, the quit confirmation the host
// shows, and the back key that closes them in that order.
#include <cstdio>

#include "engine/scene/Menu.h"
#include "engine/scene/Popup.h"
#include "host/FBDelegate.h"
#include "host/HostCalls.h"
#include "menus/MainLayer.h"
#include "menus/MenuCommon.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/SoundUtils.h"

using engine::Vec2;

namespace {

constexpr const char* kHelpPicture = "HelpSheet.png";
constexpr const char* kHelpFrames = "HelpSheet.plist";
constexpr float kInviteLabelSize = 12.0f;

// One invitation button: the shared pictures with the service's name on them in black.
engine::Ptr<engine::SpriteButton> inviteButton(const std::string& text, const Vec2& position,
                                               engine::MenuCallback callback) {
  auto button = MyObjects::menuItemSpriteFromFile("button2.png", "button2down.png", position,
                                                  ANCHOR_CENTER, std::move(callback));
  auto label = MyObjects::fixedLabelWithString(text, Vec2(73, 23), engine::Color3B{0, 0, 0});
  label->setFontSize(kInviteLabelSize);
  button->addChild(label.get(), 1);
  return button;
}

}  // namespace

void MainLayer::menuHelpClick(engine::Ref* sender) {
  (void)sender;
  // A second press while the help is up must not add a second backdrop, because the other methods
  // find it by its tag.
  if (helpShown()) return;
  menus().boardOpen = true;
  SoundUtils::playEffect(menus::kClickSound);
  // The sheet is loaded before any of the sprites below ask for their frames by name.
  menus::loadSheet(kHelpPicture, kHelpFrames);

  const engine::Size win = menus::winSize();
  const Vec2 centre(win.width / 2, win.height / 2);
  // The help is modal: its backdrop takes every touch and its own menu holds the continue button.
  auto backdrop = engine::Popup::create(engine::Color4B{0, 0, 0, 128});
  backdrop->addChild(MyObjects::spriteFromFrame("HelpBoard.png", centre, ANCHOR_CENTER));
  // The back action leads to closeHelp, so leaving early clears the shared flag just as paging to
  // the end does.
  backdrop->setOnBack([this] { closeHelp(); });
  engine::Menu* helpMenu = backdrop->getMenu();
  // With the menu at the window's centre, button positions are offsets from it: in a 480 × 320
  // window, (125, -80) puts the continue button at (365, 80).
  helpMenu->setPosition(centre);
  helpMenu->setTag(kTagHelpMenu);
  helpMenu->addChild(MyObjects::menuItemSpriteFromFrame("ContinueButton.png", "Button_Press.png",
                                                        Vec2(125, -80), ANCHOR_CENTER,
                                                        &MainLayer::showNextHelp, this));

  // The counter restarts here because neither way of closing the help resets it. The backdrop must
  // be added before showNextHelp runs, since that method looks it up by tag and does nothing
  // without it.
  helpPage_ = 0;
  addChild(backdrop, 100, kTagHelpBackdrop);
  showNextHelp(nullptr);
}

// Shows the page helpPage_ names and moves the counter on, or closes the help once all pages were
// seen. Opening the help shows Help0.png and leaves the counter at 1; eight presses of continue
// bring Help8.png and a counter of 9, and the ninth press closes.
void MainLayer::showNextHelp(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(menus::kClickSound);
  engine::Node* backdrop = getChildByTag(kTagHelpBackdrop);
  if (!backdrop) return;
  if (helpPage_ < kHelpPageCount) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "Help%d.png", helpPage_);
    const engine::Size win = menus::winSize();
    auto page =
        MyObjects::spriteFromFrame(frame, Vec2(win.width / 2, win.height / 2), ANCHOR_CENTER);
    // The old page goes first, so only one child at a time carries the page tag.
    backdrop->removeChildByTag(kTagHelpPage);
    backdrop->addChild(page, 0, kTagHelpPage);
    ++helpPage_;
    return;
  }
  // The sprites leave the screen before their sheet is dropped from the caches.
  removeChild(backdrop);  // its menu goes with it
  menus::unloadSheet(kHelpPicture, kHelpFrames);
  menus().boardOpen = false;
}

void MainLayer::closeHelp() {
  if (engine::Node* backdrop = getChildByTag(kTagHelpBackdrop)) {
    backdrop->removeChildByTag(kTagHelpPage);
    removeChild(backdrop);
  }
  // Cleared even when no backdrop was found, so the flag cannot stay set after this call.
  menus().boardOpen = false;
}

void MainLayer::menuInviteClick(engine::Ref* sender) {
  (void)sender;
  // The shared flag covers the help as well as the invitation, so the dialog does not open over
  // either.
  if (menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  menus().boardOpen = true;
  showInviteConfirm();
}

// Only builds the dialog. The check of the shared flag and its setting belong to menuInviteClick,
// so another caller would have to do both.
void MainLayer::showInviteConfirm() {
  const engine::Size win = menus::winSize();
  const Vec2 centre(win.width / 2, win.height / 2);

  auto backdrop = engine::Popup::create(engine::Color4B{0, 0, 0, 220});
  backdrop->addChild(MyObjects::spriteFromFile(
      "ingame-pausebar.png", GraphicUtils::relativePoint(Vec2(240, 160)), ANCHOR_CENTER));
  // The localized text is a file name here, so the picture can differ by language. Order 100 draws
  // it over the board.
  backdrop->addChild(
      MyObjects::spriteFromFile(UserOptions::getLocalizationByKey("INVITE_ICO"),
                                Vec2(win.width / 2 - 5, win.height / 2 + 40), ANCHOR_CENTER),
      100);
  // The back action and the No button share one way out, which removes the dialog and clears the
  // flag.
  backdrop->setOnBack([this] { hideInviteConfirm(nullptr); });

  engine::Menu* inviteMenu = backdrop->getMenu();
  inviteMenu->setPosition(centre);
  inviteMenu->setTag(kTagInviteMenu);
  inviteMenu->addChild(
      MyObjects::menuItemSpriteFromFrame("ButtonNo.png", "Button_Press.png", Vec2(140, 70),
                                         ANCHOR_CENTER, &MainLayer::hideInviteConfirm, this),
      0);
  inviteMenu->addChild(inviteButton(UserOptions::getLocalizationByKey("FB_INVITE"), Vec2(-80, -30),
                                    [this](engine::Ref* s) { inviteByFacebook(s); }),
                       0);
  inviteMenu->addChild(inviteButton(UserOptions::getLocalizationByKey("KK_INVITE"), Vec2(70, -30),
                                    [this](engine::Ref* s) { inviteByKakao(s); }),
                       0);

  addChild(backdrop, 100, kTagInviteBackdrop);
}

void MainLayer::hideInviteConfirm(engine::Ref* sender) {
  (void)sender;
  removeChildByTag(kTagInviteBackdrop);  // its menu goes with it
  menus().boardOpen = false;
}

// Neither invitation closes the dialog, so the player can go on to the other service or leave with
// No.
void MainLayer::inviteByFacebook(engine::Ref* sender) {
  (void)sender;
  FBDelegate::inviteFriends();
}

void MainLayer::inviteByKakao(engine::Ref* sender) {
  (void)sender;
  HostCalls::callVoid(HostCalls::kSendInviteOnKakao);
}

void MainLayer::menuQuitClick(engine::Ref* sender) {
  (void)sender;
  showQuitConfirm();
}

void MainLayer::showQuitConfirm() {
  // Both the quit button and the back key arrive here; while the help is up the request is
  // dropped.
  if (helpShown()) return;
  SoundUtils::playEffect(menus::kClickSound);
  HostCalls::callVoid(HostCalls::kOnConfirm, {0});
}

// An open board takes the back key itself (see its back action); the menu gets it otherwise.
void MainLayer::keyBackClicked() {
  // One press acts on the first match only: it closes a single board, and the host is asked about
  // quitting when neither is up.
  if (helpShown()) {
    closeHelp();
  } else if (getChildByTag(kTagInviteBackdrop)) {
    hideInviteConfirm(nullptr);
  } else {
    showQuitConfirm();
  }
}
