// PageUtils: every change of screen after start-up, and the page stack that lets the simple
// shop and the coin shop go back to where they were opened from.
//
// Each page's scene is built by a factory registered in the one page table (app/PageTable.cpp),
// which the launch installs; a page whose screen has no factory logs and leaves the running scene
// as it is.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ptr.h"

namespace engine {
class Scene;
}

enum TagPageDefine {
  PAGE_MAIN = 900,
  PAGE_LEVEL_SELECT = 901,
  PAGE_GAME = 902,
  PAGE_FACEBOOK_SHOP = 903,
  PAGE_SHOP = 904,
  PAGE_SIMPLE_SHOP = 905,
  PAGE_COIN_SHOP = 906,
  PAGE_TROPHY = 907,
};

class PageUtils {
 public:
  PageUtils() = delete;

  using SceneFactory = std::function<engine::Ptr<engine::Scene>()>;
  using LevelSceneFactory = std::function<engine::Ptr<engine::Scene>(int level)>;

  static void jumpPage(int page);
  static void jumpPage(int page, int level);
  static void jumpPrevPage();

  // The scene builders, one per page; PageTable::installPages() registers them all.
  static void registerPage(int page, SceneFactory factory);
  static void registerLevelPage(LevelSceneFactory factory);
  // Builds a page's scene without navigating (null when the page has no factory).
  static engine::Ptr<engine::Scene> buildPage(int page);

  // The history, oldest first; the last entry is the top.
  static const std::vector<int>& pageStack();
  // Empties the history (a fresh process); tests start from it.
  static void resetForTests();
  // Forgets every factory (as before the launch installs the page table).
  static void removeAllPages();
};
