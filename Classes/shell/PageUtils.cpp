/*
 * Changes screens by looking up a page's scene factory and handing the built scene to the
 * Director, while a history of page numbers in the game state records the way back. The factories
 * are function-local statics here, so clearing the history leaves them registered, and the
 * reverse. The game page takes two calls: jumpPage(page) records it, and the overload with a level
 * builds its scene without touching the history.
 */
#include "shell/PageUtils.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "shell/GameState.h"

namespace {

std::vector<int>& stack() { return GameState::current().pages; }

std::map<int, PageUtils::SceneFactory>& factories() {
  static std::map<int, PageUtils::SceneFactory> table;
  return table;
}

PageUtils::LevelSceneFactory& levelFactory() {
  static PageUtils::LevelSceneFactory factory;
  return factory;
}

void replaceWith(engine::Ptr<engine::Scene> scene) {
  if (scene) engine::Director::getInstance()->replaceScene(std::move(scene));
}

}  // namespace

void PageUtils::registerPage(int page, SceneFactory factory) {
  factories()[page] = std::move(factory);
}

void PageUtils::registerLevelPage(LevelSceneFactory factory) {
  levelFactory() = std::move(factory);
}

engine::Ptr<engine::Scene> PageUtils::buildPage(int page) {
  auto it = factories().find(page);
  // An entry may hold an empty std::function, and calling one throws, so it counts as no factory.
  if (it == factories().end() || !it->second) {
    engine::logWarning("PageUtils", "page %d has no screen yet; staying where we are", page);
    return nullptr;
  }
  return it->second();
}

void PageUtils::jumpPage(int page) {
  // A number that is no page would sit in the history and send a later back button nowhere.
  if (page < PAGE_MAIN || page > PAGE_TROPHY) {
    engine::logWarning("PageUtils", "%d is not a page; staying where we are", page);
    return;
  }
  std::vector<int>& pages = stack();
  // Jumping to the page already on top adds no second entry, so one step back still leaves it.
  if (pages.empty() || pages.back() != page) pages.push_back(page);
  // The level scene needs its level number.
  if (page == PAGE_GAME) return;
  replaceWith(buildPage(page));
}

void PageUtils::jumpPage(int page, int level) {
  if (page != PAGE_GAME) return;
  if (!levelFactory()) {
    engine::logWarning("PageUtils", "the level scene is not available; level %d not opened", level);
    return;
  }
  replaceWith(levelFactory()(level));
}

void PageUtils::jumpPrevPage() {
  std::vector<int>& pages = stack();
  if (pages.size() <= 1) {
    jumpPage(PAGE_MAIN);
    return;
  }
  pages.pop_back();  // the current page
  int target = pages.back();
  pages.pop_back();  // jumpPage puts it back
  // A level cannot be reopened without its number, so going back to it lands on level select:
  // history 901, 902, 905 is popped to 901, and jumpPage(901) finds that on top and adds nothing.
  if (target == PAGE_GAME) target = PAGE_LEVEL_SELECT;
  jumpPage(target);
}

const std::vector<int>& PageUtils::pageStack() { return stack(); }

void PageUtils::resetForTests() { stack().clear(); }

void PageUtils::removeAllPages() {
  factories().clear();
  levelFactory() = nullptr;
}
