/*
 * Assembles a level's picture from a frame and child sprites. levelIconWithUserLevel picks the
 * branch: a locked record yields the bare lock, an open one gets its score and flag as children,
 * so they move with the icon.
 */
#include "menus/LevelIcon.h"

#include <string>

#include "engine/resources/FrameCache.h"
#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ParseUtils.h"

using engine::Vec2;

namespace {

engine::Ptr<LevelIcon> iconOfFrame(const std::string& frameName) {
  auto icon = engine::make<LevelIcon>();
  icon->initWithSpriteFrameName(frameName);  // a missing frame is reported by the frame cache
  return icon;
}

}  // namespace

engine::Ptr<LevelIcon> LevelIcon::levelIconWithUserLevel(int level, const tUserLevel& record) {
  if (record.locked) return levelIconWithData(level);
  return levelIconWithUserData(level, UserOptions::getScore(level), record.perfect);
}

engine::Ptr<LevelIcon> LevelIcon::levelIconWithData(int level) {
  (void)level;
  return iconOfFrame("LevelLock.png");
}

engine::Ptr<LevelIcon> LevelIcon::levelIconWithUserData(int level, int score, bool perfect) {
  (void)score;
  // Levels count from 0 across the stages, the pictures from 1 within a stage: level 13 gives 13 %
  // 8 + 1 = 6, so LevelName6.png.
  auto icon = iconOfFrame("LevelName" + std::to_string(level % 8 + 1) + ".png");
  const float w = icon->getContentSize().width;

  icon->addChild(MyObjects::spriteFromFile("stageUI-scorebar.png", Vec2(36, -10), ANCHOR_CENTER),
                 1);
  // Shares the bar's centre but sits one z step higher, so the digits are drawn on top of it.
  icon->addChild(MyObjects::fixedLabelWithString(
                     ParseUtils::parseStringString(UserOptions::getScore(level)), Vec2(36, -10),
                     MyObjects::kFontFile, kScoreFontSize, 1.0f, engine::Color3B{0, 0, 0}),
                 2);
  // The width serves for both coordinates, so the flag sits 15 points inside the top right corner
  // when the picture is square.
  if (perfect)
    icon->addChild(MyObjects::spriteFromFrame("LevelSelectPerfectFlag.png", Vec2(w - 15, w - 15),
                                              ANCHOR_CENTER));
  return icon;
}
