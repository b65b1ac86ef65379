// What the three menu screens share: their click and music, the window size they lay out in,
// and loading and unloading a sprite sheet whose picture and frame list they name.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {
class ColorLayer;
class Menu;
class Node;
class Texture;
}  // namespace engine

namespace menus {

inline constexpr const char* kClickSound = "se/button_click.mp3";
inline constexpr const char* kMenuMusic = "bgm/background.mp3";

// The window size the director reports.
engine::Size winSize();

// Scales a screen's whole layer from the 480 × 320 design to the window, about its centre:
// FACTOR_X across, FACTOR up.
void scaleToWindow(engine::Node* layer);

// The picture through the picture cache and the frames of the list with it; the picture, or null
// when it cannot be read (the picture cache logs that once).
engine::Texture* loadSheet(const std::string& picture, const std::string& frameList);
// Takes the frames of the list and the picture out of their caches.
void unloadSheet(const std::string& picture, const std::string& frameList);

}  // namespace menus
