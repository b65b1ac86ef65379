/*
 * Builds the trophy board from a layout file and the player's earned trophies. The constructor
 * reads the layout; onEnter loads the localized sheet, then places one button per layout entry,
 * tagged with its trophy number. A press turns that tag back into a frame name and replaces the
 * description on show. The sheet stays loaded until the destructor, which unloads it by the names
 * onEnter kept.
 */
#include "menus/ThophyLayer.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "menus/MenuCommon.h"
#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"

using engine::Vec2;

namespace {

constexpr const char* kUnearnedFrame = "AwardMetaTovin.png";

// "A01.png" for trophy 0, "A01_T.png" for its description.
std::string awardFrame(int trophy, const char* suffix) {
  char name[32];
  // Trophies count from 0 but frame names from 01, padded to two digits: trophy 9 gives "A10.png".
  std::snprintf(name, sizeof name, "A%02d%s.png", trophy + 1, suffix);
  return name;
}

}  // namespace

engine::Ptr<engine::Scene> ThophyLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<ThophyLayer>(), 0, PAGE_TROPHY);  // found by its page
  return scene;
}

ThophyLayer::ThophyLayer() {
  setKeypadEnabled(true);
  layout_ = engine::PropertyList::fromFile(kLayoutFile);
  // Without the layout the room still shows its board and its way back. A missing or unreadable
  // file reads as an empty dictionary that the property-list reader has reported already.
  if (layout_.size() > 0 && !layout_["thophys"].isArray())
    engine::logWarning("ThophyLayer",
                       "\"%s\" has no \"thophys\" array: the board shows no trophies", kLayoutFile);
}

ThophyLayer::~ThophyLayer() {
  // Empty names mean onEnter never chose a sheet, so there is nothing to unload.
  if (!sheetPicture_.empty()) menus::unloadSheet(sheetPicture_, sheetFrames_);
}

void ThophyLayer::onEnter() {
  engine::Layer::onEnter();
  menus::scaleToWindow(this);
  // Kept by name: the sheet loaded is the one to unload, whatever the language is by then.
  sheetPicture_ = UserOptions::getLocalizationByKey("PIC_TROPHYS");
  sheetFrames_ = UserOptions::getLocalizationByKey("PIC_TROPHYSFILE");
  engine::Texture* sheet = menus::loadSheet(sheetPicture_, sheetFrames_);
  const engine::Size win = menus::winSize();

  auto board = engine::SpriteBatch::createWithTexture(sheet);
  board->addChild(MyObjects::spriteFromFrame("AwardBackground.png",
                                             Vec2(win.width / 2, win.height / 2), ANCHOR_CENTER));
  addChild(board.get(), 0);

  auto menu = engine::Menu::create();
  menu->addChild(MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png",
                                                    Vec2(-210, -130), ANCHOR_CENTER,
                                                    &ThophyLayer::menuBackClick, this));
  const engine::PropertyList places = layout_["thophys"];
  // The order of the layout's entries is the trophies' numbering: entry i is trophy i for its
  // earned state, its picture and its description.
  for (size_t i = 0; i < places.size(); ++i) {
    const int trophy = static_cast<int>(i);
    const std::string frame =
        UserOptions::getThopy(trophy) ? awardFrame(trophy, "") : kUnearnedFrame;
    auto button = MyObjects::menuItemSpriteFromFrame(frame, frame, Vec2(0, 0), ANCHOR_CENTER,
                                                     &ThophyLayer::menuAwardClick, this);
    const Vec2 place = places.at(i).asPoint();
    // Layout places are in the 480 × 320 design with y counted downwards, while the menu sits at
    // the window's centre with y upwards. A place of (100, 60) becomes (-140, 100), which is (100,
    // 260) in a window of design size.
    button->setPosition(Vec2(place.x - 240, 160 - place.y));
    // menuAwardClick reads the trophy's number back from this tag.
    button->setTag(trophy);
    menu->addChild(button.get(), 0);
  }
  menu->setPosition(Vec2(win.width / 2, win.height / 2));
  addChild(menu.get(), 99);
  menu_ = menu.get();
}

void ThophyLayer::menuAwardClick(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  SoundUtils::playEffect(menus::kClickSound);
  // The weak pointer gives null before the first press or once the sprite is gone, and a sprite
  // already detached has no parent to be removed from.
  if (engine::Sprite* shown = description_.get()) {
    if (shown->getParent()) shown->removeFromParent();
  }
  const engine::Size win = menus::winSize();
  auto description =
      MyObjects::spriteFromFrame(awardFrame(button->getTag(), "_T"),
                                 Vec2(win.width / 2 + 130, win.height / 2 - 87), ANCHOR_CENTER);
  // Order 1 puts the description above the board at 0 and below the buttons at 99.
  addChild(description.get(), 1);
  description_ = description.get();
}

void ThophyLayer::menuBackClick(engine::Ref* sender) {
  (void)sender;
  SoundUtils::playEffect(menus::kClickSound);
  PageUtils::jumpPage(PAGE_MAIN);
}

void ThophyLayer::keyBackClicked() { menuBackClick(nullptr); }
