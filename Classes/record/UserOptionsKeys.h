// The player record's store keys, in one place. Numbered keys are "score0".."score31",
// "level0".."level31" and "thophy0".."thophy19": decimal, no leading zeros.
#pragma once

#include <string>

namespace record_keys {

inline constexpr const char* kCreated = "created";
inline constexpr const char* kHearts = "coins";
inline constexpr const char* kGold = "golds";
inline constexpr const char* kItems = "items";
inline constexpr const char* kCountdown = "countdown";
inline constexpr const char* kBypassExpired = "bypass_expired";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSe = "se";
inline constexpr const char* kLast = "last";
inline constexpr const char* kPicQ = "picq";
inline constexpr const char* kBackground = "bg";
// The host copy of the last save that reached the store, and the one before it: a start whose
// host still holds the one before knows the host missed the last save (see loadFromSDCard).
inline constexpr const char* kLastCopy = "hostcopy";
inline constexpr const char* kCopyBefore = "hostcopy_prev";

inline constexpr const char* kSun = "sun";
inline constexpr const char* kVC = "vc";
inline constexpr const char* kOnPlane = "onplane";
inline constexpr const char* kOnLeaf = "onleaf";
inline constexpr const char* kOnUFO = "onufo";
inline constexpr const char* kDie = "die";

// The stems of the numbered keys.
inline constexpr const char* kScoreStem = "score";
inline constexpr const char* kLevelStem = "level";
inline constexpr const char* kTrophyStem = "thophy";

// Short enough to stay in the string's own buffer: no allocation on the save path.
inline std::string scoreKey(int level) { return kScoreStem + std::to_string(level); }
inline std::string levelKey(int level) { return kLevelStem + std::to_string(level); }
inline std::string trophyKey(int trophy) { return kTrophyStem + std::to_string(trophy); }

}  // namespace record_keys
