// The object table and the file the Python tools read it from: they hold the same facts, and the
// table's rows say what the game's classes and nodes have always been.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/ObjectKinds.h"

namespace {

const std::string kKindsFile = std::string(ZB_SOURCE_DIR) + "/tools/assets/object_kinds.json";

TEST(ObjectKinds, ThePythonToolsReadTheSameTable) {
  std::ifstream in(kKindsFile);
  ASSERT_TRUE(in) << kKindsFile;
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), ObjectKinds::toJson())
      << kKindsFile << " is out of step with Classes/gameplay/ObjectKinds.cpp; write the text "
      << "above (ObjectKinds::toJson()) into it";
}

TEST(ObjectKinds, EveryTypeHasItsRowAndNothingOutside) {
  int expected = 0;
  for (const ObjectKind* k = ObjectKinds::begin(); k != ObjectKinds::end(); ++k, ++expected)
    EXPECT_EQ(k->type, expected);
  EXPECT_EQ(expected, int(OBJECT_TYPE_COUNT));
  EXPECT_EQ(ObjectKinds::find(-1), nullptr);
  EXPECT_EQ(ObjectKinds::find(OBJECT_TYPE_COUNT), nullptr);
  EXPECT_FALSE(ObjectKinds::isStandable(99));
  EXPECT_FALSE(ObjectKinds::isTiled(-3));
}

TEST(ObjectKinds, TiledPlatformsAreStandableAndNoHazardIs) {
  for (const ObjectKind* k = ObjectKinds::begin(); k != ObjectKinds::end(); ++k) {
    EXPECT_TRUE(!k->tiled || k->standable) << k->name;
    EXPECT_TRUE(!k->hurts || !k->standable) << k->name;
    EXPECT_TRUE(k->landing == LandingStat::kNone || k->standable) << k->name;
  }
}

}  // namespace
