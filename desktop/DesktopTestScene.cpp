/*
 * Builds a scene that exercises drawing, frame updates and touch input without any game code.
 * createTestScene derives one scale from the window and stacks the parts by z order, from the sky
 * at 0 to the touch layer at 5. Once the scene runs, a scheduled callback moves the square and the
 * touch layer places its marker.
 */
#include "desktop/DesktopTestScene.h"

#include <cmath>

#include "engine/resources/Files.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace desktop {
namespace {

using engine::Color4B;
using engine::ColorLayer;
using engine::Ptr;
using engine::Size;
using engine::Vec2;

constexpr const char* kFont = "fonts/NanumGothic.ttf";

// Shows a marker where each touch begins and follows it while it moves.
class TouchMarkerLayer : public engine::Layer {
 public:
  explicit TouchMarkerLayer(float scale) : scale_(scale) {
    setTouchEnabled(true);
    setSwallowsTouches(false);
  }
  bool onTouchBegan(engine::Touch* touch) override {
    // One marker serves every touch: it is made on the first and only moved afterwards, so
    // onTouchMoved relies on onTouchBegan having run.
    if (!marker_) {
      marker_ = ColorLayer::create(Color4B{255, 220, 60, 220}, 16 * scale_, 16 * scale_);
      addChild(marker_);
    }
    place(touch->getLocation());
    return true;
  }
  void onTouchMoved(engine::Touch* touch) override { place(touch->getLocation()); }

 private:
  void place(Vec2 at) { marker_->setPosition(at.x - 8 * scale_, at.y - 8 * scale_); }
  float scale_;
  Ptr<ColorLayer> marker_;
};

}  // namespace

Ptr<engine::Scene> createTestScene(const Size& window) {
  // Taking the smaller ratio keeps the design's height and width within the window: 960 × 480
  // gives min(2, 1.5) = 1.5.
  const float s = std::min(window.width / 480.0f, window.height / 320.0f);
  auto scene = engine::Scene::create();

  scene->addChild(ColorLayer::create(Color4B{96, 170, 230, 255}, window.width, window.height), 0);
  auto ground = ColorLayer::create(Color4B{70, 150, 80, 255}, window.width, 40 * s);
  scene->addChild(ground, 1);

  // Platforms laid out in the 480 × 320 design space and scaled to the window.
  const struct { float x, y, w; } platforms[] = {{40, 90, 110}, {190, 130, 100}, {330, 180, 120}};
  for (const auto& p : platforms) {
    auto platform = ColorLayer::create(Color4B{150, 100, 60, 255}, p.w * s, 14 * s);
    // x follows the window's width but y follows s, so a wide window spreads the platforms without
    // stretching them. At 1200 × 640 the first is at (100, 180) and 220 wide.
    platform->setPosition(p.x * window.width / 480, p.y * s);
    scene->addChild(platform, 2);
  }

  auto title = engine::TextLabel::create("Zunbaro", kFont, 48 * s);
  title->setPosition(window.width / 2, window.height - 60 * s);
  scene->addChild(title, 3);

  auto sizeText = engine::TextLabel::create(
      std::to_string(static_cast<int>(window.width)) + " × " + std::to_string(static_cast<int>(window.height)) +
          "  ·  engine test scene",
      kFont, 14 * s);
  sizeText->setColor({20, 40, 80});
  sizeText->setPosition(window.width / 2, window.height - 100 * s);
  scene->addChild(sizeText, 3);

  if (engine::Files::getInstance()->isFileExist("UISheet.png")) {
    auto sheet = engine::Sprite::create("UISheet.png");
    const Size sheetSize = sheet->getContentSize();
    // The size is a divisor below, so an empty sheet is left out.
    if (sheetSize.width > 0 && sheetSize.height > 0) {
      const float fit = std::min(100 * s / sheetSize.width, 100 * s / sheetSize.height);
      sheet->setScale(fit);
      sheet->setPosition(window.width - 65 * s, window.height - 65 * s);
      scene->addChild(sheet, 3);
    }
  }

  // A hopping square: proof that frames advance at the director's pace.
  auto hopper = ColorLayer::create(Color4B{230, 80, 70, 255}, 24 * s, 24 * s);
  // Centres the square on the first platform: the platform's left edge, plus half its width (55),
  // minus half the square's (12). 104 is the platform's top, 90 + 14.
  hopper->setPosition(40 * window.width / 480 + 55 * s - 12 * s, 104 * s);
  scene->addChild(hopper, 4);
  engine::Node* hopperNode = hopper.get();
  const float baseY = 104 * s;
  auto elapsed = std::make_shared<float>(0.0f);
  hopper->schedule(
      [hopperNode, baseY, s, elapsed](float dt) {
        *elapsed += dt;
        const float phase = std::fmod(*elapsed, 1.0f);
        // 4 * phase * (1 - phase) is 0 at both ends of each second and 1 halfway, so the hop peaks
        // 60 * s above baseY.
        hopperNode->setPosition(hopperNode->getPositionX(), baseY + 60 * s * 4 * phase * (1 - phase));
      },
      "hop");

  scene->addChild(engine::make<TouchMarkerLayer>(s), 5);
  return scene;
}

}  // namespace desktop
