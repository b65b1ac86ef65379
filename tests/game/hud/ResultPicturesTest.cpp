// The result panels' own pictures fit where the panels put them, in both languages: no drawn
// pixel of the upgrade offer lies under the lost panel's buttons, and the tilted new-record stamp
// is whole inside its picture (nothing touches the picture's edge, where it would be cut off).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "game/hud/LevelFixture.h"
#include "host/HostCalls.h"

namespace {

// Reads the picture straight from the assets folder and decodes it, to get at its pixels. A
// missing or broken file is reported as a failure, but the function still returns, with an image
// that holds no usable picture.
engine::Image loadAsset(const std::string& name) {
  std::ifstream in(std::string(ZB_ASSETS_DIR) + "/" + name, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  engine::Image image;
  EXPECT_TRUE(image.initWithData(bytes.data(), bytes.size(), name)) << name;
  return image;
}

uint8_t alphaAt(const engine::Image& image, int x, int y) {
  // Four bytes per pixel with alpha last, row after row. In a picture 10 wide, pixel (3, 2) has
  // its alpha at (2 * 10 + 3) * 4 + 3 = 95. The position is not checked, so x and y must lie
  // inside the picture.
  return image.getData()[(size_t(y) * image.getWidth() + x) * 4 + 3];
}

class ResultPictures : public hud_test::LevelTest, public testing::WithParamInterface<int> {
 protected:
  ResultPictures() : LevelTest({800, 480}) {
    const int language = GetParam();
    // The host's answer about the language is put in place before the localization data is set, so
    // that the keys lead to that language's pictures. The lambda copies the number because it is
    // called after this constructor's locals are gone.
    harness_.host().registerMethod(HostCalls::kBrindoKast, HostCalls::kGetLocalization.name,
                                   HostCalls::kGetLocalization.signature, [language](const auto&) {
                                     return engine::host::CallResult{true, language, {}};
                                   });
    UserOptions::setLocalizationData();
  }
};

TEST_P(ResultPictures, TheUpgradeOfferKeepsClearOfTheButtons) {
  // A complete jump upgrade always offers the heart upgrade, and the other way round.
  for (const char* key : {"PIC_SHOTCUT_HEART", "PIC_SHOTCUT_JUMP"}) {
    SCOPED_TRACE(key);
    const bool heartOffer = std::string(key) == "PIC_SHOTCUT_HEART";
    // The 3 is added to the stored count, so it is right only from 0; a fresh game and the
    // clearing at the end of the loop provide that.
    UserOptions::setItemCount(4, heartOffer ? 3 : -UserOptions::getItemCount(4));
    UserOptions::setItemCount(5, heartOffer ? -UserOptions::getItemCount(5) : 3);
    UserOptions::setGameCoins(3);
    openLevel(2)->playerDeath();
    harness_.advance(0.5f);
    const std::string file = UserOptions::getLocalizationByKey(key);
    engine::Node* offer = hud_test::findShowing(panel(), file);
    ASSERT_NE(offer, nullptr);
    std::vector<engine::Rect> buttons;
    for (const auto& item : panelMenu()->getChildren()) {
      const engine::Size size = item->getContentSize();
      // Two opposite corners are taken into world space, so the rectangle includes the scale and
      // position of the button and its parents.
      const engine::Vec2 a = item->convertToWorldSpace({0, 0});
      const engine::Vec2 b = item->convertToWorldSpace({size.width, size.height});
      buttons.emplace_back(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    const engine::Image picture = loadAsset(file);
    int under = 0;
    for (int y = 0; y < picture.getHeight(); ++y) {
      for (int x = 0; x < picture.getWidth(); ++x) {
        // Clear pixels may lie under a button, so the picture's box can overlap one without
        // failing the test.
        if (alphaAt(picture, x, y) == 0) continue;
        // Tests the middle of the pixel. Image rows count from the top and node coordinates from
        // the bottom: in a picture 100 high, row 0 lies at y = 99.5.
        const engine::Vec2 at =
            offer->convertToWorldSpace({x + 0.5f, picture.getHeight() - y - 0.5f});
        for (const engine::Rect& button : buttons) under += button.containsPoint(at);
      }
    }
    EXPECT_EQ(under, 0) << "drawn pixels of " << file << " under a button";
    UserOptions::setItemCount(4, -UserOptions::getItemCount(4));
    UserOptions::setItemCount(5, -UserOptions::getItemCount(5));
  }
}

TEST_P(ResultPictures, TheNewRecordStampIsWholeInItsPicture) {
  const engine::Image stamp = loadAsset(UserOptions::getLocalizationByKey("PIC_NEWRECORD"));
  const int w = stamp.getWidth(), h = stamp.getHeight();
  int onTheEdge = 0;
  // Looks at the top and bottom rows here and at the two side columns next. Corner pixels are
  // counted twice, which does not matter because the sum must be 0.
  for (int x = 0; x < w; ++x) onTheEdge += (alphaAt(stamp, x, 0) > 0) + (alphaAt(stamp, x, h - 1) > 0);
  for (int y = 0; y < h; ++y) onTheEdge += (alphaAt(stamp, 0, y) > 0) + (alphaAt(stamp, w - 1, y) > 0);
  EXPECT_EQ(onTheEdge, 0);
}

// Runs both tests once per language, with 0 named "en" and 1 named "kr" in the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, ResultPictures, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "kr" : "en");
                         });

}  // namespace
