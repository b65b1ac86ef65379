// MyObjects: the widget factory every screen builds its pictures, buttons and labels with.
//
// Each operation returns a new node that no parent holds yet; the caller adds it to the scene.
// The factory never scales what it makes, except labels given a scale. A picture file or sheet
// frame that does not exist gives a visible placeholder (a small magenta square) and one log line,
// so a screen with a missing asset still runs and the gap is easy to spot.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/TextLabel.h"

// Which number-art atlas a label uses.
enum TagColor {
  COLOR_RED = 0,
  COLOR_YELLOW = 1,
  COLOR_WHITE = 2,
  COLOR_BLACK = 3,
};

class MyObjects {
 public:
  MyObjects() = delete;

  static constexpr const char* kFontFile = "fonts/NanumGothic.ttf";
  static constexpr float kFontSize = 16.0f;
  static constexpr int kAtlasCellWidth = 14;
  static constexpr int kAtlasCellHeight = 18;
  static constexpr char kAtlasFirstChar = '.';

  static engine::Ptr<engine::Sprite> spriteFromFrame(const std::string& frameName,
                                                     const engine::Vec2& position, int anchor);
  static engine::Ptr<engine::Sprite> spriteFromFile(const std::string& fileName,
                                                    const engine::Vec2& position, int anchor);

  static engine::Ptr<engine::SpriteButton> menuItemSpriteFromFile(
      const std::string& normalFile, const std::string& pressedFile, const engine::Vec2& position,
      int anchor, engine::MenuCallback callback);
  static engine::Ptr<engine::SpriteButton> menuItemSpriteFromFrame(
      const std::string& normalFrame, const std::string& pressedFrame,
      const engine::Vec2& position, int anchor, engine::MenuCallback callback);

  // The callback as a method of the target taking the sender, as screens write it.
  template <typename T>
  static engine::Ptr<engine::SpriteButton> menuItemSpriteFromFile(
      const std::string& normalFile, const std::string& pressedFile, const engine::Vec2& position,
      int anchor, void (T::*method)(engine::Ref*), T* target) {
    return menuItemSpriteFromFile(normalFile, pressedFile, position, anchor, bind(method, target));
  }
  template <typename T>
  static engine::Ptr<engine::SpriteButton> menuItemSpriteFromFrame(
      const std::string& normalFrame, const std::string& pressedFrame,
      const engine::Vec2& position, int anchor, void (T::*method)(engine::Ref*), T* target) {
    return menuItemSpriteFromFrame(normalFrame, pressedFrame, position, anchor,
                                   bind(method, target));
  }

  static engine::Ptr<engine::TextLabel> fixedLabelWithString(const std::string& text,
                                                             const engine::Vec2& position,
                                                             const std::string& fontFile,
                                                             float fontSize, float scale,
                                                             const engine::Color3B& color);
  static engine::Ptr<engine::TextLabel> fixedLabelWithString(const std::string& text,
                                                             const engine::Vec2& position);
  static engine::Ptr<engine::TextLabel> fixedLabelWithString(const std::string& text,
                                                             const engine::Vec2& position,
                                                             const engine::Color3B& color);

  // A number-art label showing `length` zeros until its text is set. The cell sizes given are
  // not consulted: every atlas has 14 × 18 cells.
  static engine::Ptr<engine::AtlasLabel> labelWithLength(int length, int cellWidth, int cellHeight,
                                                         float scale, int anchor,
                                                         const engine::Vec2& position, int color);

  // The atlas picture of a number-art colour (white for unknown values).
  static const char* atlasFileForColor(int color);

 private:
  template <typename T>
  static engine::MenuCallback bind(void (T::*method)(engine::Ref*), T* target) {
    return [method, target](engine::Ref* sender) { (target->*method)(sender); };
  }
  static engine::Ptr<engine::SpriteButton> buttonFrom(engine::Ptr<engine::Sprite> normal,
                                                      engine::Ptr<engine::Sprite> pressed,
                                                      const engine::Vec2& position, int anchor,
                                                      engine::MenuCallback callback);
};
