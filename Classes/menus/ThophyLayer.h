// ThophyLayer: the trophy room. Every trophy has a fixed place on one board ("thophy.plist"),
// shown with its own picture once earned and with a common placeholder until then; pressing any
// trophy, earned or not, shows its description beside the board.
#pragma once

#include <string>

#include "engine/base/Ptr.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Ref;
class Sprite;
class Menu;
}  // namespace engine

class ThophyLayer : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "thophy.plist";

  static engine::Ptr<engine::Scene> scene();
  ThophyLayer();
  ~ThophyLayer() override;

  void onEnter() override;
  void keyBackClicked() override;

  void menuAwardClick(engine::Ref* sender);
  void menuBackClick(engine::Ref* sender);

  // Read-outs for the screen's tests.
  engine::Menu* awardMenu() const { return menu_.get(); }
  engine::Sprite* description() const { return description_.get(); }

 private:
  engine::PropertyList layout_;
  engine::WeakPtr<engine::Sprite> description_;
  engine::WeakPtr<engine::Menu> menu_;
  std::string sheetPicture_;  // the trophy sheet in use, empty until loaded
  std::string sheetFrames_;
};
