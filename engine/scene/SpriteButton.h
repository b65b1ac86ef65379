// SpriteButton: a menu item drawn by up to three image nodes (normal, pressed, disabled).
//
// The images become children of the button, each with its bottom-left corner at the button's
// origin (anchor (0, 0), position (0, 0)); the button's content size is the normal image's. It
// shows the pressed image while selected and the disabled image while disabled; a missing
// pressed or disabled image shows the normal one instead. Other children (labels, badges) may be
// added on top as with any node.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

class SpriteButton : public MenuItem {
 public:
  static Ptr<SpriteButton> create(Ptr<Node> normal, Ptr<Node> pressed, Ptr<Node> disabled,
                                  MenuCallback callback);
  static Ptr<SpriteButton> create(Ptr<Node> normal, Ptr<Node> pressed, MenuCallback callback);
  SpriteButton(Ptr<Node> normal, Ptr<Node> pressed, Ptr<Node> disabled, MenuCallback callback);

  void setNormalImage(Node* image);
  void setPressedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_.get(); }
  Node* getPressedImage() const { return pressed_.get(); }
  Node* getDisabledImage() const { return disabled_.get(); }

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;

 private:
  void replaceImage(Ptr<Node>& slot, Node* image);
  // Shows exactly the image for the current state.
  void updateImages();

  Ptr<Node> normal_;
  Ptr<Node> pressed_;
  Ptr<Node> disabled_;
};

}  // namespace engine
