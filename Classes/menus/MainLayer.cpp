/*
 * Runs the title screen: a splash on the first entry, then the animated logo and the main menu.
 * onEnter reaches showUI either directly or through a timed action, and showUI loads the localized
 * sheet before it builds anything from its frames, then calls showMenus. The button handlers check
 * for an open board first, then store a setting, call the Facebook delegate or jump to another
 * page. The splash and board flags live in state shared through menus(), not in the layer, so they
 * outlast one visit.
 */
#include "menus/MainLayer.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/resources/Animation.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/ToggleButton.h"
#include "host/FBDelegate.h"
#include "menus/MenuCommon.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"
#include "shop/GameCoin.h"

using engine::Vec2;

namespace {

constexpr const char* kTickKey = "MainLayer::tick";
// A move of six frames takes 1.2 seconds; with the pause after it 2.7, so the three moves repeat
// every 8.1 seconds.
constexpr float kLogoFrameSeconds = 0.2f;
constexpr float kLogoPauseSeconds = 1.5f;

// The title logo's three moves, six frames each; each keeps its last frame for the pause.
const std::vector<std::vector<const char*>> kLogoMoves = {
    {"MainUI-logo6a.png", "MainUI-logo1.png", "MainUI-logo2.png", "MainUI-logo3.png",
     "MainUI-logo4a.png", "MainUI-logo4b.png"},
    {"MainUI-logo4a.png", "MainUI-logo1.png", "MainUI-logo2.png", "MainUI-logo3.png",
     "MainUI-logo5a.png", "MainUI-logo5b.png"},
    {"MainUI-logo5a.png", "MainUI-logo1.png", "MainUI-logo2.png", "MainUI-logo3.png",
     "MainUI-logo6a.png", "MainUI-logo6b.png"},
};

engine::Ptr<engine::Animate> logoMove(const std::vector<const char*>& frameNames) {
  std::vector<engine::Ptr<engine::SpriteFrame>> frames;
  for (const char* name : frameNames) {
    // A frame that cannot be found is left out, which shortens the move instead of putting a null
    // frame into the animation.
    if (engine::SpriteFrame* frame = engine::FrameCache::getInstance()->getSpriteFrameByName(name))
      frames.emplace_back(frame);
  }
  return engine::Animate::create(engine::Animation::create(std::move(frames), kLogoFrameSeconds));
}

std::string localized(const char* key) { return UserOptions::getLocalizationByKey(key); }

// A two-state switch: state 0 shows `onPicture` (on), state 1 `offPicture` (off).
engine::Ptr<engine::ToggleButton> makeSwitch(const char* onPicture, const char* offPicture, bool on,
                                             const Vec2& position, engine::MenuCallback callback) {
  // The two state items get empty callbacks, since the switch as a whole reports the press through
  // its own.
  auto onState = MyObjects::menuItemSpriteFromFile(onPicture, onPicture, Vec2(0, 0),
                                                   ANCHOR_BOTTOM_LEFT, engine::MenuCallback{});
  auto offState = MyObjects::menuItemSpriteFromFile(offPicture, offPicture, Vec2(0, 0),
                                                    ANCHOR_BOTTOM_LEFT, engine::MenuCallback{});
  auto button = engine::ToggleButton::create(std::move(callback), {onState.get(), offState.get()});
  // Index 0 means on here, and the option handlers read it back the same way; changing the order
  // of the states would invert the saved settings.
  button->setSelectedIndex(on ? 0 : 1);
  button->setPosition(position);
  return button;
}

}  // namespace

engine::Ptr<engine::Scene> MainLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<MainLayer>(), 0, PAGE_MAIN);  // found by its page
  return scene;
}

MainLayer::MainLayer() { setKeypadEnabled(true); }

MainLayer::~MainLayer() {
  // The name stays empty until showUI runs, so a layer left during the splash has no sheet to
  // unload.
  if (!titlePicture_.empty()) menus::unloadSheet(titlePicture_, titleFrames_);
}

void MainLayer::onEnter() {
  engine::Layer::onEnter();
  // Cleared on each entry, because a flag left set from an earlier visit would make the menu
  // buttons ignore presses.
  menus().boardOpen = false;
  // On a return to the title page the splash is skipped and the menu is built at once.
  if (menus().splashShown) {
    showUI();
    return;
  }
  const engine::Size win = menus::winSize();
  addChild(engine::ColorLayer::create(engine::Color4B{255, 255, 255, 255}, win.width, win.height),
           -1);
  auto logo = MyObjects::spriteFromFile("logo_PVK.png", GraphicUtils::relativePoint(Vec2(240, 160)),
                                        ANCHOR_CENTER);
  addChild(logo.get(), 0, kTagSplashLogo);
  // The wait is an action of this layer, so it belongs to the same layer whose showUI it calls.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([this] { showUI(); })}));
  // Set when the splash starts, not when it ends, so leaving the page early does not bring it back
  // on the next visit.
  menus().splashShown = true;
}

void MainLayer::onExit() {
  unschedule(kTickKey);
  engine::Layer::onExit();
}

void MainLayer::showUI() {
  SoundUtils::playBackgroundMusic(menus::kMenuMusic);
  menus::scaleToWindow(this);
  const engine::Size win = menus::winSize();

  // Kept by name: the language may change before the menu goes, and the sheet loaded is the one
  // to unload.
  titlePicture_ = localized("PIC_TITLE_ANIME");
  titleFrames_ = localized("PIC_TITLE_ANIMEFILE");
  // Comes before the logo and its moves, which look up frames by name; logoMove would drop the
  // missing ones without a word.
  engine::Texture* title = menus::loadSheet(titlePicture_, titleFrames_);
  auto titleBatch = engine::SpriteBatch::createWithTexture(title);
  addChild(titleBatch.get(), 100);

  addChild(MyObjects::spriteFromFile("MainUI-back.png", Vec2(win.width / 2, win.height / 2),
                                     ANCHOR_CENTER),
           0);
  addChild(MyObjects::spriteFromFile("MainUI-middle.png",
                                     GraphicUtils::relativePoint(Vec2(240, 131)), ANCHOR_CENTER),
           1);
  auto logo = MyObjects::spriteFromFrame(
      "MainUI-logo1.png", GraphicUtils::relativePoint(Vec2(125, 265)), ANCHOR_CENTER);
  // The logo goes into the batch, as its frames come from the title sheet, and is drawn at the
  // batch's z 100, above the pictures and the menu.
  titleBatch->addChild(logo.get(), 1);
  logo_ = logo.get();

  // Makes a fresh delay for each call: an action object tracks its own elapsed time, so the
  // sequence needs three separate ones.
  auto pause = [] { return engine::DelayTime::create(kLogoPauseSeconds); };
  // The moves chain into a loop: the first ends on 4a and 4b and the second opens with 4a, while
  // the third ends on 6a and 6b and the first opens with 6a.
  logo->runAction(engine::RepeatForever::create(
      engine::Sequence::create({logoMove(kLogoMoves[0]), pause(), logoMove(kLogoMoves[1]), pause(),
                                logoMove(kLogoMoves[2]), pause()})));

  showMenus();

  addChild(GameCoin::sharedGameCoin(GraphicUtils::relativePoint(Vec2(270, 24))), 100);
}

// Builds the menu around the window's centre, so item positions are offsets from it: in a 480 by
// 320 window the quit button at (219, 139) lands at (459, 299).
void MainLayer::showMenus() {
  const engine::Size win = menus::winSize();
  auto menu = engine::Menu::create();
  menu->setPosition(Vec2(win.width / 2, win.height / 2));
  addChild(menu.get(), 2);
  menu_ = menu.get();

  // Binds a picture pair to a member function of this layer, with the anchor and target filled in.
  // Each call passes only what differs between buttons.
  auto fromFiles = [this](const std::string& normal, const std::string& pressed, Vec2 at,
                          void (MainLayer::*callback)(engine::Ref*)) {
    return MyObjects::menuItemSpriteFromFile(normal, pressed, at, ANCHOR_CENTER, callback, this);
  };

  auto start = fromFiles(localized("BTN_START"), localized("BTN_START_DOWN"), Vec2(-25, -25),
                         &MainLayer::menuPlayClick);
  auto trophies = fromFiles(localized("BTN_TROPHY"), localized("BTN_TROPHY_DOWN"), Vec2(100, -20),
                            &MainLayer::menuTrophyClick);
  auto quit = MyObjects::menuItemSpriteFromFrame("ButtonNo.png", "Button_Press.png", Vec2(219, 139),
                                                 ANCHOR_CENTER, &MainLayer::menuQuitClick, this);
  auto help = fromFiles("MainUI-Bhelp.png", "MainUI-Bhelpdown.png", Vec2(191, 0),
                        &MainLayer::menuHelpClick);
  auto shop = fromFiles(localized("BTN_SHOP"), localized("BTN_SHOP_DOWN"), Vec2(45, 70),
                        &MainLayer::goSimpleShop);
  auto facebook = fromFiles("shop-facebook.png", "shop-facebookdown.png", Vec2(-204, -135),
                            &MainLayer::goFacebook);
  // The switch starts from the saved option, so the picture matches the setting before the first
  // press.
  auto music = makeSwitch("MainUI-Bmusic.png", "MainUI-Bmusicoff.png", UserOptions::getMusic(),
                          Vec2(160, -100), [this](engine::Ref* s) { menuOptionMusicClick(s); });
  auto sound = makeSwitch("MainUI-Bsound.png", "MainUI-Bsoundoff.png", UserOptions::getSe(),
                          Vec2(200, -100), [this](engine::Ref* s) { menuOptionSoundClick(s); });
  auto challenge = fromFiles(localized("BTN_CHALLENGE"), localized("BTN_CHALLENGE_DOWN"),
                             Vec2(190, 70), &MainLayer::menuChallengeClick);
  auto invite = fromFiles(localized("BTN_INVITE"), localized("BTN_INVITE_DOWN"), Vec2(155, 125),
                          &MainLayer::menuInviteClick);

  // The challenge button sits on its own picture, drawn behind it.
  auto challengeBack =
      MyObjects::spriteFromFile("mainUI-challenge.png", Vec2(10, -10), ANCHOR_CENTER);
  challengeBack->setScale(1.02f);
  challenge->addChild(challengeBack.get(), -1);

  // The letter on the Facebook button says the player is logged in.
  auto badge = MyObjects::spriteFromFile("letter.png", Vec2(35, 35), ANCHOR_CENTER);
  // Hidden until the first tick has asked for the login state.
  badge->setVisible(false);
  facebook->addChild(badge.get(), 1);
  badge_ = badge.get();

  musicSwitch_ = music.get();
  soundSwitch_ = sound.get();
  for (engine::SpriteButton* item :
       {start.get(), trophies.get(), quit.get(), help.get(), shop.get(), facebook.get()})
    menu->addChild(item);
  menu->addChild(music.get());
  menu->addChild(sound.get());
  // The lower z order draws this button and its large backing picture behind the other items,
  // which they could otherwise cover.
  menu->addChild(challenge.get(), -1);
  menu->addChild(invite.get());

  // Scheduled only once the menu exists, so no tick runs during the splash.
  schedule([this](float dt) { tick(dt); }, kTickKey);
}

void MainLayer::tick(float dt) {
  (void)dt;
  // The login state is read again on each tick, so a login or logout that happens outside this
  // screen shows up without a callback.
  if (engine::Sprite* badge = badge_.get()) badge->setVisible(isLoggedIn());
}

bool MainLayer::isLoggedIn() { return FBDelegate::isLogedin(); }

// The backdrop child itself is the flag, so there is no separate variable to keep in step with
// what is on screen.
bool MainLayer::helpShown() const { return getChildByTag(kTagHelpBackdrop) != nullptr; }

void MainLayer::menuPlayClick(engine::Ref* sender) {
  (void)sender;
  // The check precedes the sound, so a refused press is silent and changes nothing.
  if (helpShown() || menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  // A challenge press stores true in this option, so an ordinary game has to reset it before the
  // levels open.
  UserOptions::setIsOnChallenge(false);
  PageUtils::jumpPage(PAGE_LEVEL_SELECT);
}

void MainLayer::menuTrophyClick(engine::Ref* sender) {
  (void)sender;
  if (helpShown() || menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  PageUtils::jumpPage(PAGE_TROPHY);
}

void MainLayer::goSimpleShop(engine::Ref* sender) {
  (void)sender;
  if (menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  PageUtils::jumpPage(PAGE_SIMPLE_SHOP);
}

void MainLayer::goFacebook(engine::Ref* sender) {
  (void)sender;
  if (menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  // One button serves both cases: the inbox needs a login, so a logged-out player is sent to log
  // in instead.
  if (isLoggedIn()) {
    FBDelegate::showInbox();
  } else {
    FBDelegate::login();
  }
}

void MainLayer::menuChallengeClick(engine::Ref* sender) {
  (void)sender;
  if (menus().boardOpen) return;
  // Without a login the press only starts one; the challenge flag and the page stay as they are,
  // and the player presses again afterwards.
  if (!isLoggedIn()) {
    FBDelegate::login();
    return;
  }
  SoundUtils::playEffect(menus::kClickSound);
  // Stored before the jump, so the next page can already see that a challenge is under way.
  UserOptions::setIsOnChallenge(true);
  PageUtils::jumpPage(PAGE_FACEBOOK_SHOP);
}

void MainLayer::menuOptionMusicClick(engine::Ref* sender) {
  if (menus().boardOpen) return;
  SoundUtils::playEffect(menus::kClickSound);
  auto* toggle = dynamic_cast<engine::ToggleButton*>(sender);
  // The switch has already changed over when its callback runs, so the index is the new state: 0
  // means music was just turned on. A sender that is not a switch counts as off.
  const bool on = toggle && toggle->getSelectedIndex() == 0;
  UserOptions::setMusic(on);
  if (on) {
    // The saved option alone does not affect a track already playing, so the music is started or
    // stopped here as well.
    SoundUtils::playBackgroundMusic(menus::kMenuMusic);
  } else {
    SoundUtils::stopBackgroundMusic();
  }
}

void MainLayer::menuOptionSoundClick(engine::Ref* sender) {
  if (menus().boardOpen) return;
  // Clicks with the old setting: switching effects on is silent, switching them off is heard.
  SoundUtils::playEffect(menus::kClickSound);
  auto* toggle = dynamic_cast<engine::ToggleButton*>(sender);
  // Index 0 is on, as in makeSwitch; a sender that is not a switch stores off.
  UserOptions::setSe(toggle && toggle->getSelectedIndex() == 0);
}
