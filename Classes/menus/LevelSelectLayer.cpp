/*
 * Lays four stages of eight level buttons on a sliding strip and turns arrows and swipes into page
 * moves. onEnter loads the sheet, then builds the strip, the level menu and the fixed controls
 * from the saved records. Arrow clicks and finished touches both end in swipOratation, which alone
 * starts a slide, and swipFinish allows the next one. Pages count downwards from 0 to -3, so that
 * page times stride is the strip's x position. A level button carries its level number as its tag,
 * which menuLevelClick reads back before startStage.
 */
#include "menus/LevelSelectLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/TouchPriority.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "menus/LevelIcon.h"
#include "menus/MenuCommon.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"
#include "shop/GameCoin.h"

using engine::Vec2;

namespace {

constexpr const char* kSheetPicture = "LevelSelectSheet.png";
constexpr const char* kSheetFrames = "LevelSelectSheet.plist";
constexpr float kBackgroundStretchY = 1.003f;

std::string stageFrame(int stage, char half) {
  return "StageBackground" + std::to_string(stage) + half + ".png";
}

// An arrow with its normal, pressed and disabled frames.
engine::Ptr<engine::SpriteButton> arrow(const std::string& name, const Vec2& position,
                                        engine::MenuCallback callback) {
  auto button = MyObjects::menuItemSpriteFromFrame(name + ".png", name + "Down.png", position,
                                                   ANCHOR_CENTER, std::move(callback));
  auto disabled = MyObjects::spriteFromFrame(name + "Disable.png", Vec2(0, 0), ANCHOR_BOTTOM_LEFT);
  // Shown while updateArrows has the button disabled, at the first or the last stage.
  button->setDisabledImage(disabled);
  return button;
}

}  // namespace

engine::Ptr<engine::Scene> LevelSelectLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<LevelSelectLayer>(), 0, PAGE_LEVEL_SELECT);  // found by its page
  return scene;
}

LevelSelectLayer::LevelSelectLayer() {
  addSideBars();
  setTouchPriority(engine::TouchPriority::kPlayLayer);  // after the menus: buttons come first
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setKeypadEnabled(true);
}

LevelSelectLayer::~LevelSelectLayer() {
  // The shop before a level may have loaded the opening picture; it is not needed here.
  engine::TextureCache::getInstance()->removeTextureForKey(
      UserOptions::getLocalizationByKey("PIC_OPENING"));
  // onEnter sets the flag, so a layer that was created but never entered does not unload a sheet
  // it never loaded.
  if (sheetLoaded_) menus::unloadSheet(kSheetPicture, kSheetFrames);
}

void LevelSelectLayer::addSideBars() {
  const float factor = ScreenMetrics::FACTOR;
  if (!(factor > 1.0f) || factor == 2.0f) return;
  const engine::Size win = menus::winSize();
  // The bars flank the 480-wide page in the middle of the window. With a window 800 wide and a
  // factor of 1.5, the width is (800 - 720) / 1.5, about 53; the bars start at x 108 and 640,
  // around a page spanning 160 to 640.
  const float width = (win.width - factor * 480.0f) / factor;
  const float leftX = win.width / 2 - (win.width == 800.0f ? 292.0f : 329.0f);
  const float bottom = win.height / 2 - 240.0f;
  for (float x : {leftX, win.width / 2 + 240.0f}) {
    auto bar = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}, width, 480.0f);
    bar->setPosition(Vec2(x, bottom));
    addChild(bar.get(), kBarZOrder);
  }
}

void LevelSelectLayer::onEnter() {
  engine::Layer::onEnter();
  SoundUtils::playBackgroundMusic(menus::kMenuMusic);
  menus::scaleToWindow(this);
  // Must come before the frame lookups below: the backgrounds, the icons and the arrows are
  // fetched by frame name.
  engine::Texture* sheet = menus::loadSheet(kSheetPicture, kSheetFrames);
  sheetLoaded_ = true;

  // Integer division finds the stage and the minus sign turns it into a page: last level 13 gives
  // 13 / 8 = 1, so page -1.
  currentPage_ = -(UserOptions::getLast() / kLevelsPerStage);
  moving_ = false;
  // A last level outside 0..31 (a damaged record) would show no page: open the first stage.
  if (currentPage_ > kFirstPage || currentPage_ < kLastPage) {
    engine::logWarning("LevelSelectLayer", "last level %d is not a level; opening the first stage",
                       UserOptions::getLast());
    currentPage_ = kFirstPage;
  }

  auto strip = engine::Layer::create();
  // The strip starts at the saved page without a slide; page -1 puts it at x -480.
  strip->setPosition(Vec2(currentPage_ * kPageStride, 0));
  addChild(strip.get());
  // The layer's child list owns the strip; this member is a weak reference, so its users check it
  // for null.
  strip_ = strip.get();

  const engine::Size win = menus::winSize();
  engine::SpriteFrame* firstPage =
      engine::FrameCache::getInstance()->getSpriteFrameByName(stageFrame(1, 'a'));
  // Spacing between stages follows the picture's own width; the stride stands in when the frame is
  // missing, so the stages still lie apart.
  const float pageWidth = firstPage ? firstPage->getOriginalSize().width : kPageStride;

  // A batch draws its children from one texture, so only frames of the sheet go in; the stage
  // pictures loaded from their own files are added to the strip directly.
  auto backgrounds = engine::SpriteBatch::createWithTexture(sheet);
  for (int stage = 1; stage <= kStageCount; ++stage) {
    // Stage 3 in a window 480 wide with pages 480 wide lands at 240 + 2 * 480 = 1200; a strip at
    // -960 brings it back to the centre, 240.
    const float x = win.width / 2 + (stage - 1) * pageWidth;
    auto upper = MyObjects::spriteFromFrame(stageFrame(stage, 'a'), Vec2(x, win.height / 2 + 80),
                                            ANCHOR_CENTER);
    auto lower = MyObjects::spriteFromFrame(stageFrame(stage, 'b'), Vec2(x, win.height / 2 - 80),
                                            ANCHOR_CENTER);
    upper->setScaleY(kBackgroundStretchY);
    lower->setScaleY(kBackgroundStretchY);
    backgrounds->addChild(upper.get());
    backgrounds->addChild(lower.get());
    strip->addChild(MyObjects::spriteFromFile("stage" + std::to_string(stage) + "a.png",
                                              Vec2(x, win.height / 2), ANCHOR_CENTER),
                    1);
  }
  strip->addChild(backgrounds.get(), 0);

  auto levels = engine::Menu::create();
  // With the menu at the window's centre, the button positions below are offsets from that centre.
  levels->setPosition(Vec2(win.width / 2, win.height / 2));
  strip->addChild(levels.get(), 1);
  levelMenu_ = levels.get();
  for (int stage = 0; stage < kStageCount; ++stage) {
    for (int slot = 0; slot < kLevelsPerStage; ++slot) {
      // Numbers run on through the stages: stage 2, slot 5 is level 21.
      const int level = kLevelsPerStage * stage + slot;
      tUserLevel record;
      UserOptions::getLevel(level, record);
      auto icon = LevelIcon::levelIconWithUserLevel(level, record);
      auto button = engine::SpriteButton::create(icon.get(), nullptr,
                                                 [this](engine::Ref* s) { menuLevelClick(s); });
      // The tag is the only link from a pressed button back to its level.
      button->setTag(level);
      // Four columns 80 apart and two rows 125 apart. Slot 5 is column 1, row 1, so it sits at x
      // -40, y -60 from its page's centre.
      button->setPosition(Vec2(stage * pageWidth - 120 + (slot % 4) * 80, 65 - (slot / 4) * 125));
      levels->addChild(button.get(), 0);
    }
  }

  addChild(GameCoin::sharedGameCoin(GraphicUtils::relativePoint(Vec2(270, 296))), 100);

  // This menu hangs on the layer, not on the strip, so the back button and arrows stay in place
  // during a slide; z 99 keeps them above the side bars.
  auto navigation = engine::Menu::create();
  navigation->setPosition(Vec2(win.width / 2, win.height / 2));
  navigation->addChild(MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png",
                                                          Vec2(-210, -130), ANCHOR_CENTER,
                                                          &LevelSelectLayer::menuBackClick, this));
  auto next = arrow("ArrowRight", Vec2(pageWidth / 2 - 30, 0),
                    [this](engine::Ref* s) { menuNextStageClick(s); });
  auto previous = arrow("ArrowLeft", Vec2(-pageWidth / 2 + 30, 0),
                        [this](engine::Ref* s) { menuBackStageClick(s); });
  navigation->addChild(next.get());
  navigation->addChild(previous.get());
  nextArrow_ = next.get();
  prevArrow_ = previous.get();
  // Needs both arrow members set, as it silently skips a null one; it disables an arrow at once if
  // the screen opens on an end page.
  updateArrows();
  addChild(navigation.get(), 99);
}

void LevelSelectLayer::onExit() {
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

void LevelSelectLayer::updateArrows() {
  if (auto* next = nextArrow_.get()) next->setEnabled(currentPage_ != kLastPage);
  if (auto* previous = prevArrow_.get()) previous->setEnabled(currentPage_ != kFirstPage);
}

// Starts a one-page slide. The page changes here, before the strip has moved, so currentPage_
// names the destination during the slide. From page -1, a direction of -1 gives page -2 and moves
// the strip 480 to the left.
void LevelSelectLayer::swipOratation(int direction) {
  if (moving_) return;
  // Keeps the page within -3..0, also for swipes, which the disabled arrows do not stop.
  if ((currentPage_ == kFirstPage && direction > 0) || (currentPage_ == kLastPage && direction < 0))
    return;
  engine::Layer* strip = strip_.get();
  // Tested before moving_ is set: without a strip no slide would run to clear the flag, and later
  // page changes would be refused.
  if (!strip) return;
  currentPage_ += direction;
  moving_ = true;
  // The callback comes last in the sequence, so the lock opens only after the full half second of
  // movement.
  strip->runAction(engine::Sequence::create(
      {engine::MoveBy::create(kSlideSeconds, Vec2(direction * kPageStride, 0)),
       engine::CallFunc::create([this] { swipFinish(); })}));
  // The arrows follow the new page at once, not at the end of the slide.
  updateArrows();
}

void LevelSelectLayer::swipFinish() { moving_ = false; }

void LevelSelectLayer::menuNextStageClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(menus::kClickSound);
  swipOratation(-1);
}

void LevelSelectLayer::menuBackStageClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(menus::kClickSound);
  swipOratation(+1);
}

bool LevelSelectLayer::onTouchBegan(engine::Touch* touch) {
  const Vec2 at = touch->getLocation();
  // Flips y to run downwards; onTouchEnded does the same, so both points are in one coordinate
  // system. The swipe test uses x only.
  touchStart_ = Vec2(at.x, menus::winSize().height - at.y);
  return true;
}

void LevelSelectLayer::onTouchEnded(engine::Touch* touch) {
  const Vec2 at = touch->getLocation();
  const Vec2 end(at.x, menus::winSize().height - at.y);
  const float dx = end.x - touchStart_.x;
  // The comparison is strict: a drag of exactly 30 does nothing. A touch from x 200 to 155 gives
  // -45 and shows the next stage.
  if (dx > kSwipeThreshold) {
    swipOratation(+1);
  } else if (dx < -kSwipeThreshold) {
    swipOratation(-1);
  }
}

void LevelSelectLayer::menuLevelClick(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  const int level = button->getTag();
  SoundUtils::playEffect(menus::kClickSound);
  // Level 0 skips the lock test, so there is a level to start whatever its record says.
  if (level != 0) {
    tUserLevel record;
    UserOptions::getLevel(level, record);
    // The sound has already played, so a press on a locked level is heard but opens nothing.
    if (record.locked) return;
  }
  startStage(level);
}

void LevelSelectLayer::startStage(int level) {
  // Stored before the page change, because the jump itself passes only the page and not the level.
  UserOptions::setStage(level);
  PageUtils::jumpPage(PAGE_SHOP);
}

void LevelSelectLayer::menuBackClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(menus::kClickSound);
  PageUtils::jumpPage(PAGE_MAIN);
}

void LevelSelectLayer::keyBackClicked() { menuBackClick(nullptr); }
