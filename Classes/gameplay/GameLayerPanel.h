// The level scene's panels (pause, help, results, the ending) sit over the heads-up display: a
// panel's backdrop takes every touch ahead of the display's menu, so nothing beneath it reacts,
// and the panel's own menu comes ahead of its backdrop. The ending goes over a result panel, so
// its menu is one step further ahead.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"

namespace game_panel {

constexpr int kBackdropPriority = engine::TouchDispatcher::kMenuPriority - 2;
constexpr int kMenuPriority = engine::TouchDispatcher::kMenuPriority - 3;
constexpr int kEndingMenuPriority = engine::TouchDispatcher::kMenuPriority - 4;

// A window-sized colour layer that swallows every touch.
engine::Ptr<engine::ColorLayer> backdrop(const engine::Color4B& color);
// A menu at the panels' priority.
engine::Ptr<engine::Menu> menu(int priority = kMenuPriority);

}  // namespace game_panel
