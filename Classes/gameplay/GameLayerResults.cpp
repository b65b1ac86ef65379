// GameLayer's results: a finished run is taken from the loop and the player as a RunResult,
// recorded as one save (recordRun), then shown as the result screen over the frozen level.
//
// Everything the run records lies between one beginTrans and one commit, so a trophy earned on
// any of the run's totals shows the new-trophy banner, and shows it once. Drawing comes after the
// record is written: the panel reads only the run and what recording it found.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameLayerPanel.h"
#include "gameplay/RunResult.h"
#include "gameplay/Player.h"
#include "host/FBDelegate.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ParseUtils.h"
#include "shop/GameCoin.h"

namespace {

constexpr const char* kLeaderboardKey = "tovik";
constexpr int kUpgradeComplete = 3;

// Alpha 128 of 255 leaves the frozen level half visible behind a lost run; 255 covers it entirely
// behind a won one.
constexpr engine::Color4B kLostShade{0, 0, 0, 128};
constexpr engine::Color4B kWonShade{0, 0, 0, 255};
constexpr engine::Color3B kScoreColor{255, 255, 206};
constexpr engine::Color3B kBlack{0, 0, 0};
// The delays are shorter than the slides: parts appear at 0.25 seconds, before the lost panel
// settles at 0.3 and the won one at 0.5.
constexpr float kRevealSeconds = 0.25f;
constexpr float kLostMenuDelay = 0.2f;
constexpr float kWonMenuDelay = 0.4f;
constexpr float kLostSlideSeconds = 0.3f;
constexpr float kWonSlideSeconds = 0.5f;
constexpr float kLostPanelTopGap = 100;
constexpr float kWonPanelTopGap = 110;
constexpr engine::Vec2 kPanelTitlePoint{70, 120};
constexpr engine::Vec2 kOfferPicturePoint{110, 120};
constexpr engine::Vec2 kOfferIconPoint{0, 120};
constexpr float kOfferIconScale = 0.8f;
constexpr engine::Vec2 kShortcutLabelPoint{73, 20};
constexpr float kStampDelay = 0.5f;
constexpr float kStampSeconds = 0.5f;
constexpr float kStampScale = 4.0f;
constexpr float kStampEaseRate = 2.0f;
constexpr float kBannerSeconds = 2.0f;
constexpr engine::Vec2 kBannerStart{240, -50};
constexpr engine::Vec2 kBannerEnd{240, 20};
constexpr engine::Vec2 kHeartCounterDesignPoint{270, 296};

enum class Offer { None, Jump, Heart };

// The shop shortcut a lost run offers, in this order: both upgrades complete → none; both
// incomplete → the game's random number decides; otherwise the one that is not complete.
Offer chooseOffer() {
  // An item count of 3 is a complete upgrade. Jump 1 with heart 0 is left to chance, jump 3 with
  // heart 1 offers Heart, and jump 1 with heart 3 offers Jump.
  const int jump = UserOptions::getItemCount(Player::kJumpItem);
  const int heart = UserOptions::getItemCount(Player::kHeartItem);
  if (jump == kUpgradeComplete && heart == kUpgradeComplete) return Offer::None;
  if (jump < kUpgradeComplete && heart < kUpgradeComplete) {
    return ParseUtils::getRandom() % 2 == 0 ? Offer::Jump : Offer::Heart;
  }
  if (heart >= kUpgradeComplete) return Offer::Jump;
  return Offer::Heart;
}

// A panel picture that slides from `from` to the window's centre.
engine::Ptr<engine::Sprite> slidingPanel(const std::string& picture, const engine::Vec2& from,
                                         const engine::Vec2& centre, float seconds) {
  engine::Ptr<engine::Sprite> panel = MyObjects::spriteFromFile(picture, from, ANCHOR_CENTER);
  // Children added to the panel move with it, while parts on the shade or in the menu stand still
  // during the slide. In a window 320 high the lost panel goes from 320 - 100 = 220 down to 160.
  panel->runAction(engine::MoveTo::create(seconds, centre));
  return panel;
}

// One of the result panel's localized buttons, calling `action` on the level layer.
void addPanelButton(engine::Menu* menu, GameLayer* layer, const char* key, engine::Vec2 at,
                    void (GameLayer::*action)(engine::Ref*)) {
  // The callback holds a bare layer pointer, so the layer must outlive the button. Positions count
  // from the menu, which showResultPanel puts at the window's centre.
  menu->addChild(game_panel::localizedButton(
      key, at, [layer, action](engine::Ref* sender) { (layer->*action)(sender); }));
}

}  // namespace

// Relies on the runEnded_ test in playerDeath and playerPass to run once; a second call would
// record the run again and add another panel. resetStatus comes first, so it must leave alone the
// score, hits and time that finishRun reads next.
void GameLayer::gameover(bool died) {
  resetStatus(-1);
  levelState().paused = true;
  const RunResult run = finishRun(died);
  const RunRecorded recorded = recordRun(run);
  showResultPanel(run, recorded);
}

// Copies the loop's and the player's totals so that recording and drawing work from the same
// values. Without a player, counted and the fields set after it keep their RunResult defaults.
RunResult GameLayer::finishRun(bool died) const {
  RunResult run;
  run.level = level_;
  run.died = died;
  run.endResult = endResult_;
  run.score = levelState().score;
  run.elapsed = elapsed_;
  // In a challenge this is a position in the list read last, not a count over the whole run.
  run.nextRecord = nextRecord_;
  run.hits = hits_;
  if (const Player* player = Player::getInstance()) {
    run.counted = true;
    // Taken from the player's own hurt flag, not from hits_.
    run.perfect = !player->isHurted();
    run.suns = player->getLevelSun();
    run.hearts = player->getLevelHP();
    run.onPlane = player->getLevelPlane();
    run.onLeaf = player->getLevelLeaf();
    run.onUfo = player->getLevelUfo();
    run.darkWithoutTorch = player->isDarkNoEtouch();
  }
  return run;
}

// Adds the parts both outcomes share to the shade made by lostPanel or wonPanel. The menu is
// created here and passed down empty for the chosen panel to fill, then added to the layer itself
// rather than to the shade.
void GameLayer::showResultPanel(const RunResult& run, const RunRecorded& recorded) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  engine::Ptr<engine::Menu> menu = game_panel::menu();
  menu->setPosition({win.width / 2, win.height / 2});
  const std::string scoreText = "My Score : " + ParseUtils::parseStringString(run.score);
  engine::Ptr<engine::Popup> shade = run.died ? lostPanel(scoreText, menu.get())
                                              : wonPanel(run, recorded, scoreText, menu.get());

  // What both panels show: the score plate, the heart counter and a new trophy's banner.
  engine::Ptr<engine::Sprite> plate = MyObjects::spriteFromFile(
      "gamestage_scoreback.png", {win.width / 2 + 65, win.height / 2 + 80}, ANCHOR_CENTER);
  game_panel::revealAfter(plate.get(), kRevealSeconds);
  shade->addChild(plate.get(), 0);
  shade->addChild(
      GameCoin::sharedGameCoinWithoutButton(GraphicUtils::relativePoint(kHeartCounterDesignPoint)),
      100);
  if (recorded.newTrophy) {
    // Design points, so the banner rises into view on every window the layer is scaled to.
    engine::Ptr<engine::Sprite> banner = MyObjects::spriteFromFile(
        "NewTrophy.png", GraphicUtils::relativePoint(kBannerStart), ANCHOR_CENTER);
    banner->runAction(
        engine::MoveTo::create(kBannerSeconds, GraphicUtils::relativePoint(kBannerEnd)));
    shade->addChild(banner.get());
  }
  // These are the pause panel's tags too: pauseClick returns while kPanelTag is taken, and
  // nextClick finds the menu by kPanelMenuTag to disable it under the ending.
  addChild(shade.get(), kPanelZ, kPanelTag);
  addChild(menu.get(), kPanelMenuZ, kPanelMenuTag);
}

engine::Ptr<engine::Popup> GameLayer::lostPanel(const std::string& scoreText, engine::Menu* menu) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 centre(win.width / 2, win.height / 2);
  engine::Ptr<engine::Popup> shade = game_panel::backdrop(kLostShade);
  // Chosen once and kept: with both upgrades incomplete the choice is random, so a second call
  // could disagree with the picture already shown.
  const Offer offer = chooseOffer();
  const engine::Vec2 from(win.width / 2, win.height - kLostPanelTopGap);
  engine::Ptr<engine::Sprite> panel;
  if (offer != Offer::None) {
    panel = slidingPanel("UISheet-bar2.png", from, centre, kLostSlideSeconds);
    const bool jump = offer == Offer::Jump;
    engine::Ptr<engine::Sprite> picture = MyObjects::spriteFromFile(
        UserOptions::getLocalizationByKey(jump ? "PIC_SHOTCUT_JUMP" : "PIC_SHOTCUT_HEART"),
        kOfferPicturePoint, ANCHOR_CENTER);
    engine::Ptr<engine::Sprite> icon =
        MyObjects::spriteFromFile(jump ? "c5.png" : "c6.png", kOfferIconPoint, ANCHOR_CENTER);
    icon->setScale(kOfferIconScale);
    // The icon hangs on the picture, so the one delayed reveal covers both.
    picture->addChild(icon.get());
    game_panel::revealAfter(picture.get(), kRevealSeconds);
    panel->addChild(picture.get());
    engine::Ptr<engine::SpriteButton> shop =
        MyObjects::menuItemSpriteFromFile("button2.png", "button2down.png", {-110, -60},
                                          ANCHOR_CENTER, [this](engine::Ref*) { goShop(); });
    shop->addChild(
        MyObjects::fixedLabelWithString(UserOptions::getLocalizationByKey("MENU_SHOTCUT"),
                                        kShortcutLabelPoint, kBlack),
        1);
    menu->addChild(shop.get(), 1);
  } else {
    panel = slidingPanel("ingame-pausebar.png", from, centre, kLostSlideSeconds);
    engine::Ptr<engine::Sprite> title =
        MyObjects::spriteFromFile("ingame-pausebar-die.png", kPanelTitlePoint, ANCHOR_CENTER);
    game_panel::revealAfter(title.get(), kRevealSeconds);
    panel->addChild(title.get());
  }
  // The offer panel is wider: its buttons stand further right.
  const float x = offer != Offer::None ? 60 : 40;
  if (challenge_) {
    // A challenge cannot be revived.
    addPanelButton(menu, this, "BTN_BACK", {x, 20}, &GameLayer::backClick);
    addPanelButton(menu, this, "BTN_REPLAY", {x, -40}, &GameLayer::restartClick);
  } else {
    addPanelButton(menu, this, "BTN_BACK", {x, 40}, &GameLayer::backClick);
    addPanelButton(menu, this, "BTN_REVIVE", {x, -10}, &GameLayer::reviveClick);
    addPanelButton(menu, this, "BTN_REPLAY", {x, -60}, &GameLayer::restartClick);
  }
  // Hides the whole menu, the shop button included, for 0.2 seconds; the buttons then stand in
  // place while the panel slides for another 0.1.
  game_panel::revealAfter(menu, kLostMenuDelay);
  shade->addChild(panel.get());
  engine::Ptr<engine::TextLabel> score = MyObjects::fixedLabelWithString(
      scoreText, {win.width / 2 + (offer != Offer::None ? 75 : 55), win.height / 2 + 80},
      kScoreColor);
  game_panel::revealAfter(score.get(), kRevealSeconds);
  // showResultPanel adds the score plate later at z 0; z 1 keeps this text on top of it.
  shade->addChild(score.get(), 1);
  return shade;
}

// Unlike lostPanel it has a fixed set of buttons, and two marks that can appear together: the flag
// for an unhurt run to the right of the centre, the stamp for an improved record to the left.
engine::Ptr<engine::Popup> GameLayer::wonPanel(const RunResult& run, const RunRecorded& recorded,
                                               const std::string& scoreText, engine::Menu* menu) {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Vec2 centre(win.width / 2, win.height / 2);
  engine::Ptr<engine::Popup> shade = game_panel::backdrop(kWonShade);
  engine::Ptr<engine::Sprite> panel =
      slidingPanel("ingame-pausebar.png", {win.width / 2, win.height - kWonPanelTopGap}, centre,
                   kWonSlideSeconds);
  engine::Ptr<engine::Sprite> title =
      MyObjects::spriteFromFile("ingame-pausebar-win.png", kPanelTitlePoint, ANCHOR_CENTER);
  game_panel::revealAfter(title.get(), kRevealSeconds);
  panel->addChild(title.get());
  shade->addChild(panel.get(), 0);
  addPanelButton(menu, this, "BTN_BACK", {40, 40}, &GameLayer::backClick);
  addPanelButton(menu, this, "BTN_REPLAY", {40, -10}, &GameLayer::restartClick);
  // On the last level nextClick shows the ending instead of starting a stage.
  addPanelButton(menu, this, "BTN_NEXTSTAGE", {40, -60}, &GameLayer::nextClick);
  game_panel::revealAfter(menu, kWonMenuDelay);
  engine::Ptr<engine::TextLabel> score = MyObjects::fixedLabelWithString(
      scoreText, {win.width / 2 + 55, win.height / 2 + 80}, kScoreColor);
  game_panel::revealAfter(score.get(), kRevealSeconds);
  shade->addChild(score.get(), 1);

  if (run.perfect) {
    engine::Ptr<engine::Sprite> flag = MyObjects::spriteFromFrame(
        "PerfectFlag.png", {win.width / 2 + 140, win.height / 2 + 50}, ANCHOR_CENTER);
    // Uses the stamp's delay, so the flag appears at the moment the stamp starts to shrink.
    game_panel::revealAfter(flag.get(), kStampDelay);
    shade->addChild(flag.get(), 2);
  }
  if (recorded.improved) {
    const engine::Vec2 at(win.width / 2 - 150, win.height / 2 + 70);
    engine::Ptr<engine::Sprite> stamp = MyObjects::spriteFromFile(
        UserOptions::getLocalizationByKey("PIC_NEWRECORD"), at, ANCHOR_CENTER);
    // Enlarged and hidden before the sequence starts, so it is not seen early at its final size.
    // It appears at 0.5 seconds four times as large and has shrunk to scale 1 by 1.0 seconds.
    stamp->setScale(kStampScale);
    stamp->setVisible(false);
    stamp->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStampDelay), engine::Show::create(),
         engine::Spawn::create(
             {engine::EaseIn::create(engine::MoveTo::create(kStampSeconds, at), kStampEaseRate),
              engine::ScaleTo::create(kStampSeconds, 1.0f)})}));
    shade->addChild(stamp.get(), 2);
  }
  return shade;
}

// Sends the live score, not the one in a RunResult. restartClick and backClick test challenge_
// before calling it and have already called resetStatus, which must therefore leave the score in
// place.
void GameLayer::postScore() {
  FBDelegate::callAndroidPostScore(levelState().score, kLeaderboardKey);
}
