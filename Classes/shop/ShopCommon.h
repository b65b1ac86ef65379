// ShopCommon: what the shop screens build alike — the backdrop, the two currency widgets,
// the goods list's place, and the scaling of a screen designed for 480 × 320 to the window.
#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteButton.h"

class ShopCommon {
 public:
  ShopCommon() = delete;

  static constexpr const char* kClick = "se/button_click.mp3";
  static constexpr int kWidgetZOrder = 100;
  static constexpr int kMenuZOrder = 100;
  static constexpr int kListZOrder = 1;
  static constexpr int kPanelTag = 100;
  // The top edges of the two lists on the 480 × 320 design: the goods list ends below the heart
  // counter, the coin list near the top of the screen.
  static constexpr float kGoodsListTop = 262;
  static constexpr float kCoinListTop = 298;

  // A new scene holding `layer`, the layer tagged with its page number.
  static engine::Ptr<engine::Scene> sceneWith(engine::Layer* layer, int page);
  // The shop backdrop "back.png" centred in the window.
  static void addBackground(engine::Node* layer);
  // The scene's menu at the window's centre: its buttons are placed as offsets from there.
  static engine::Menu* addMenu(engine::Node* layer, int zOrder, int tag);
  // A button from two picture files, added to the menu.
  static engine::SpriteButton* addButton(engine::Menu* menu, const std::string& normal,
                                         const std::string& pressed, const engine::Vec2& offset,
                                         int tag, engine::MenuCallback callback);
  // The heart counter (tag 1001 unless told) and the gold widget (tag 1), z 100.
  static void addWidgets(engine::Node* layer, bool heartCounterWithButton, int heartCounterTag);
  // The goods list (tag 1002, z 1) at `x` and the designed height.
  static void addGoodsList(engine::Node* layer, float x);
  // The goods list's x on the shop before a level: a little further right on taller windows.
  static float goodsListX();
  // Scales the layer by FACTOR_X across and FACTOR up, about the window's centre.
  static void scaleToWindow(engine::Node* layer);
  // The Facebook button with the "letter.png" badge shown while logged in; returns the badge.
  static engine::Node* addFacebookButton(engine::Menu* menu, engine::MenuCallback callback);
  // Shows the badge while the host says the player is logged in to Facebook.
  static void showLoginBadge(engine::Node* badge);
  // The Facebook button of the shops: the click, then the inbox when logged in, else the log-in.
  static void openFacebook();
};
