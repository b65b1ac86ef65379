// The level scene's panels (pause, help, results) are popups over the heads-up display: while one
// is up nothing beneath it reacts, and the back key goes to the panel, not to the level. A panel's
// menu is the layer's own child (tag 501) asked ahead of the panel's backdrop; the ending of the
// last level goes over a result panel, so its menu is one step further up.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/TouchPriority.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Popup.h"
#include "engine/scene/SpriteButton.h"

namespace game_panel {

// Panels are the first popups of the level scene; the shortfall dialog may open over one.
constexpr int kMenuPriority = engine::TouchPriority::popupMenu(0);
constexpr int kEndingMenuPriority = engine::TouchPriority::popupMenu(1);

// A window-sized shade that swallows every touch and the back key while it is up.
engine::Ptr<engine::Popup> backdrop(const engine::Color4B& color);
// A menu at the given priority.
engine::Ptr<engine::Menu> menu(int priority = kMenuPriority);
// Hides a node and shows it again after a delay: panel parts appear one after another.
void revealAfter(engine::Node* node, float seconds);
// A button whose normal and pressed pictures are named by a localization key and its "_DOWN" key.
engine::Ptr<engine::SpriteButton> localizedButton(const char* key, const engine::Vec2& at,
                                                  engine::MenuCallback callback);

}  // namespace game_panel
