// A file that fails to load is reported once, however often screens ask for it again.
#include <gtest/gtest.h>

#include <functional>

#include "ResourceTestSupport.h"
#include "engine/resources/Font.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

TEST_F(ResourceTest, AFailedLoadIsReportedOnce) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"missing picture", [] { TextureCache::getInstance()->addImage("no_such.png"); }},
      {"broken picture", [] { TextureCache::getInstance()->addImage("malformed.png"); }},
      {"missing sheet",
       [] { FrameCache::getInstance()->addSpriteFramesWithFile("no_such.plist"); }},
      {"malformed sheet",
       [] { FrameCache::getInstance()->addSpriteFramesWithFile("malformed.plist"); }},
      {"missing font", [] { Font::get("fonts/NoSuchFont.ttf"); }},
  };
  for (const Case& c : cases) {
    // A new capture for each case starts with an empty list, so the count below belongs to this
    // file alone. Its destructor clears the sink before the next case installs its own.
    LogCapture logs;
    for (int i = 0; i < 3; ++i) c.load();
    // Exactly one line for three loads: zero would mean the failure went unreported, more than one
    // that asking again logged again.
    EXPECT_EQ(logs.lines.size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace engine
