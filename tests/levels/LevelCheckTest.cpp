// The level checker: each fixture breaks one rule, and the checker names the file, the record
// and the reason in one line; the committed levels break none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/LevelCheck.h"

namespace {

const std::string kFixtures = std::string(ZB_FIXTURES_DIR) + "/levels/";

const levels::Catalogue& catalogue() {
  static levels::Catalogue c =
      levels::loadCatalogue(std::string(ZB_ASSETS_DIR) + "/gameobjects.plist");
  return c;
}

struct BadLevel {
  const char* file;
  const char* fault;  // the one line the checker must print, after the file name
};

TEST(LevelCheck, EachBrokenRuleIsOneLineWithFileRecordAndReason) {
  const BadLevel cases[] = {
      {"out_of_order.plist", ": record 3: time 0.5 comes before the previous record's 1"},
      {"unknown_object.plist", ": record 1: 'Plonk' is not in the catalogue"},
      {"missing_keys.plist", ": record 2: lacks speed, flipX"},
      {"weak_params.plist",
       ": record 1 (Plank): params 'soon' must be one number (the break delay)"},
      {"glide_params.plist",
       ": record 2 (Dandelion): params '' must be one number (the rise speed)"},
      {"move_params.plist",
       ": record 3 (Bee): params '-1.2,0.8' must be three numbers (speed,delay,duration)"},
      {"not_a_number.plist", ": record 0: x 'left' is not a number"},
      {"gap_in_keys.plist", ": record key '2' is not one of 0..1"},
  };
  ASSERT_TRUE(catalogue().loaded);
  for (const auto& c : cases) {
    std::string path = kFixtures + c.file;
    auto faults = levels::checkLevelFile(path, false, catalogue());
    ASSERT_EQ(faults.size(), 1u) << c.file;
    EXPECT_EQ(faults[0], path + c.fault) << c.file;
  }
}

TEST(LevelCheck, UnreadableFileIsOneFault) {
  for (const char* file : {"not_a_plist.plist", "no_such_level.plist"}) {
    auto faults = levels::checkLevelFile(kFixtures + file, false, catalogue());
    ASSERT_EQ(faults.size(), 1u) << file;
    EXPECT_EQ(faults[0].rfind(kFixtures + file + ": ", 0), 0u) << faults[0];
  }
}

TEST(LevelCheck, SoundFixtureAndEveryCommittedLevelPass) {
  EXPECT_TRUE(levels::checkLevelFile(kFixtures + "sound.plist", false, catalogue()).empty());
  for (int i = -1; i < 32; ++i) {
    auto path = std::string(ZB_ASSETS_DIR) + "/" + levels::levelFileName(i, i < 0);
    auto faults = levels::checkLevelFile(path, i < 0, catalogue());
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

TEST(LevelCheck, ChallengeListsAreCheckedOneByOne) {
  // The sound fixture read as a challenge file: its records are not level scripts.
  auto faults = levels::checkLevelFile(kFixtures + "sound.plist", true, catalogue());
  ASSERT_FALSE(faults.empty());
  EXPECT_NE(faults[0].find(": list 0: "), std::string::npos) << faults[0];
}

}  // namespace
