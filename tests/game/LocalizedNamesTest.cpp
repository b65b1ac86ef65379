// Picture and sheet names in a locale file are names from data: they stay inside the game's
// resources, while ordinary texts pass as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RecordFixture.h"
#include "engine/ResourceTestSupport.h"

namespace record_test {
namespace {

using LocalizedNames = RecordTest;

TEST_F(LocalizedNames, PictureNamesLeadingOutOfTheResourcesAreRefused) {
  engine::TempDirectory root;
  std::ofstream(root.file("Locale_en.plist")) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>PIC_START</key><string>/etc/hostname</string>
  <key>BTN_BACK</key><string>../../secret.png</string>
  <key>PIC_TROPHYSFILE</key><string>TrophySheet_en.plist</string>
  <key>MENU_SHOTCUT</key><string>Shop / Items</string>
  <key>HELP</key><string>../see the manual.png</string>
</dict></plist>)";
  engine::Files::getInstance()->setResourceRoot(root.path());
  engine::testing::LogCapture logs;
  EXPECT_EQ(UserOptions::getLocalizationByKey("PIC_START"), "");
  EXPECT_EQ(UserOptions::getLocalizationByKey("BTN_BACK"), "");
  EXPECT_EQ(UserOptions::getLocalizationByKey("HELP"), "") << "a text naming a picture file";
  EXPECT_EQ(UserOptions::getLocalizationByKey("PIC_TROPHYSFILE"), "TrophySheet_en.plist");
  EXPECT_EQ(UserOptions::getLocalizationByKey("MENU_SHOTCUT"), "Shop / Items");
  EXPECT_EQ(logs.count("outside the game's resources"), 3u);
  EXPECT_EQ(logs.count("Locale_en.plist names \"/etc/hostname\""), 1u);
}

}  // namespace
}  // namespace record_test
