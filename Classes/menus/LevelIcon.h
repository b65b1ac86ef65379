// LevelIcon: one level's button picture on the level select screen.
//
// An open level shows its number picture (the same eight for every stage), its best score on a
// bar below it and, when last finished without a hit, the perfect flag; a locked level shows
// only the lock.
#pragma once

#include "engine/scene/Sprite.h"
#include "record/tUserLevel.h"

class LevelIcon : public engine::Sprite {
 public:
  static constexpr float kScoreFontSize = 12.0f;

  // The locked icon when the record says so, else the open icon with the record's perfect flag.
  static engine::Ptr<LevelIcon> levelIconWithUserLevel(int level, const tUserLevel& record);
  // The locked icon; the same for every level.
  static engine::Ptr<LevelIcon> levelIconWithData(int level);
  // The open icon. The score shown is the record's best score of the level, not `score`.
  static engine::Ptr<LevelIcon> levelIconWithUserData(int level, int score, bool perfect);
};
