/*
 * Builds sprites, buttons and labels that are already placed and anchored. Sprites come from a
 * file or a sheet frame and fall back to a generated square when no picture is found; buttons are
 * assembled from two such sprites, so they get the same fallback for each state. The shorter label
 * overloads fill in the default font, size and scale and end in the full one. The only thing kept
 * between calls is the placeholder's texture, which stays in the engine's texture cache.
 */
#include "shell/MyObjects.h"

#include "engine/base/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "shell/MyAnchor.h"

namespace {

// A cache key, not a file to load: the placeholder's texture is stored and found again under this
// name.
constexpr const char* kPlaceholderKey = "<missing picture>";
constexpr int kPlaceholderSide = 16;

// A magenta square that stands in for a picture the assets do not have.
engine::Ptr<engine::Sprite> placeholder(const std::string& missingName) {
  engine::logWarning("MyObjects", "missing picture \"%s\": showing a placeholder",
                     missingName.c_str());
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  engine::Texture* texture = cache->getTextureForKey(kPlaceholderKey);
  if (!texture) {
    // Four bytes a pixel, red, green, blue and alpha: 16 × 16 × 4 = 1024 bytes, filled with 255,
    // 0, 255, 255.
    std::vector<uint8_t> pixels(kPlaceholderSide * kPlaceholderSide * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = 255;
      pixels[i + 1] = 0;
      pixels[i + 2] = 255;
      pixels[i + 3] = 255;
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), kPlaceholderSide, kPlaceholderSide, true);
    texture = cache->addImage(image, kPlaceholderKey);
  }
  return engine::Sprite::createWithTexture(texture);
}

// The sprite must not be null: setAnchor would let that pass, but setPosition is called on it
// directly. Both callers substitute the placeholder first.
engine::Ptr<engine::Sprite> placed(engine::Ptr<engine::Sprite> sprite, const engine::Vec2& position,
                                   int anchor) {
  MyAnchor::setAnchor(sprite.get(), anchor);
  sprite->setPosition(position);
  return sprite;
}

}  // namespace

engine::Ptr<engine::Sprite> MyObjects::spriteFromFrame(const std::string& frameName,
                                                       const engine::Vec2& position, int anchor) {
  engine::Ptr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(frameName);
  // A sprite that was created but has no texture counts as missing too, since it would have no
  // picture to show.
  if (!sprite || !sprite->getTexture()) sprite = placeholder(frameName);
  return placed(sprite, position, anchor);
}

engine::Ptr<engine::Sprite> MyObjects::spriteFromFile(const std::string& fileName,
                                                      const engine::Vec2& position, int anchor) {
  engine::Ptr<engine::Sprite> sprite = engine::Sprite::create(fileName);
  if (!sprite || !sprite->getTexture()) sprite = placeholder(fileName);
  return placed(sprite, position, anchor);
}

// The anchor and position go to the button itself, not to its two pictures. The callback is moved
// into the button, so it must not be used here afterwards.
engine::Ptr<engine::SpriteButton> MyObjects::buttonFrom(engine::Ptr<engine::Sprite> normal,
                                                        engine::Ptr<engine::Sprite> pressed,
                                                        const engine::Vec2& position, int anchor,
                                                        engine::MenuCallback callback) {
  engine::Ptr<engine::SpriteButton> button =
      engine::SpriteButton::create(normal.get(), pressed.get(), std::move(callback));
  MyAnchor::setAnchor(button.get(), anchor);
  button->setPosition(position);
  return button;
}

engine::Ptr<engine::SpriteButton> MyObjects::menuItemSpriteFromFile(
    const std::string& normalFile, const std::string& pressedFile, const engine::Vec2& position,
    int anchor, engine::MenuCallback callback) {
  // The pictures sit at the origin with a bottom-left anchor; the caller's position and anchor
  // apply to the button as a whole.
  return buttonFrom(spriteFromFile(normalFile, {0, 0}, ANCHOR_BOTTOM_LEFT),
                    spriteFromFile(pressedFile, {0, 0}, ANCHOR_BOTTOM_LEFT), position, anchor,
                    std::move(callback));
}

engine::Ptr<engine::SpriteButton> MyObjects::menuItemSpriteFromFrame(
    const std::string& normalFrame, const std::string& pressedFrame,
    const engine::Vec2& position, int anchor, engine::MenuCallback callback) {
  return buttonFrom(spriteFromFrame(normalFrame, {0, 0}, ANCHOR_BOTTOM_LEFT),
                    spriteFromFrame(pressedFrame, {0, 0}, ANCHOR_BOTTOM_LEFT), position, anchor,
                    std::move(callback));
}

engine::Ptr<engine::TextLabel> MyObjects::fixedLabelWithString(const std::string& text,
                                                               const engine::Vec2& position,
                                                               const std::string& fontFile,
                                                               float fontSize, float scale,
                                                               const engine::Color3B& color) {
  // No anchor is set here, unlike for sprites and number labels, so position refers to whatever
  // anchor the new label starts with.
  engine::Ptr<engine::TextLabel> label = engine::TextLabel::create(text, fontFile, fontSize);
  label->setPosition(position);
  label->setColor(color);
  label->setScale(scale);
  return label;
}

engine::Ptr<engine::TextLabel> MyObjects::fixedLabelWithString(const std::string& text,
                                                               const engine::Vec2& position) {
  return fixedLabelWithString(text, position, kFontFile, kFontSize, 1.0f, engine::Color3B::white());
}

engine::Ptr<engine::TextLabel> MyObjects::fixedLabelWithString(const std::string& text,
                                                               const engine::Vec2& position,
                                                               const engine::Color3B& color) {
  return fixedLabelWithString(text, position, kFontFile, kFontSize, 1.0f, color);
}

const char* MyObjects::atlasFileForColor(int color) {
  switch (color) {
    case COLOR_RED: return "art_number_red.png";
    case COLOR_YELLOW: return "art_number_yellow.png";
    case COLOR_BLACK: return "art_number_black.png";
    // COLOR_WHITE has no case of its own and lands here together with unknown values.
    default: return "art_number_white.png";
  }
}

engine::Ptr<engine::AtlasLabel> MyObjects::labelWithLength(int length, int cellWidth,
                                                           int cellHeight, float scale, int anchor,
                                                           const engine::Vec2& position,
                                                           int color) {
  (void)cellWidth, (void)cellHeight;
  // Length 3 gives "000". Zero or a negative length gives an empty string; without the test, a
  // negative length cast to size_t would become a huge count.
  const std::string zeros(length > 0 ? static_cast<size_t>(length) : 0, '0');
  // The atlas starts at '.', so '0' is two characters after its first one ('.', '/', '0'). The
  // picture, the cell size and the first character have to agree, or the label would show the
  // wrong parts of the atlas.
  engine::Ptr<engine::AtlasLabel> label = engine::AtlasLabel::create(
      zeros, atlasFileForColor(color), kAtlasCellWidth, kAtlasCellHeight, kAtlasFirstChar);
  MyAnchor::setAnchor(label.get(), anchor);
  label->setPosition(position);
  label->setScale(scale);
  return label;
}
