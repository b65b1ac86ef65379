/*
 * Builds a text bar centred near the bottom of the window and removes it kSeconds after it enters
 * the scene, the timer being started in onEnter().
 */
#include "desktop/HostNotice.h"

#include "desktop/OverlayStyle.h"
#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"

namespace desktop {

engine::Ptr<HostNotice> HostNotice::create(const std::string& text) {
  return engine::make<HostNotice>(text);
}

HostNotice::HostNotice(const std::string& text) : text_(text) {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const float s = overlay::scaleFor(window);
  setTag(kTag);

  auto label = engine::TextLabel::create(text, overlay::kFont, 13 * s);
  label->setColor(overlay::kText);
  const engine::Size textSize = label->getContentSize();
  // The bar allows 16 units each side of the text but stops 10 short of the window's edges: at
  // scale 1 in a 480-wide window, 600 of text gives min(460, 632) = 460.
  const engine::Size barSize(std::min(window.width - 20 * s, textSize.width + 32 * s),
                             textSize.height + 16 * s);
  auto bar = engine::ColorLayer::create(overlay::kPanel, barSize.width, barSize.height);
  bar->setPosition((window.width - barSize.width) / 2, 24 * s);
  label->setPosition(barSize.width / 2, barSize.height / 2);
  bar->addChild(label, 1);
  addChild(bar);
}

void HostNotice::onEnter() {
  Node::onEnter();
  scheduleOnce([this](float) { removeFromParent(); }, kSeconds, "expire");
}

}  // namespace desktop
