/*
 * Keeps up to three image nodes as children and shows the one that fits the button's state. Image
 * setters swap a node through replaceImage, state changes go to MenuItem first, and both end in
 * updateImages, which reads the state back. That order matters: choosing before the base call
 * would use the old state.
 */
#include "engine/scene/SpriteButton.h"

#include "engine/base/Log.h"

namespace engine {

Ptr<SpriteButton> SpriteButton::create(Ptr<Node> normal, Ptr<Node> pressed, Ptr<Node> disabled,
                                       MenuCallback callback) {
  return make<SpriteButton>(normal, pressed, disabled, std::move(callback));
}

Ptr<SpriteButton> SpriteButton::create(Ptr<Node> normal, Ptr<Node> pressed, MenuCallback callback) {
  return make<SpriteButton>(normal, pressed, nullptr, std::move(callback));
}

SpriteButton::SpriteButton(Ptr<Node> normal, Ptr<Node> pressed, Ptr<Node> disabled,
                           MenuCallback callback)
    : MenuItem(std::move(callback)) {
  if (!normal) logWarning("SpriteButton", "no normal image; the button has no touch area");
  setNormalImage(normal);
  setPressedImage(pressed);
  setDisabledImage(disabled);
}

void SpriteButton::replaceImage(Ptr<Node>& slot, Node* image) {
  // Setting the node already in the slot leaves it attached instead of removing and re-adding it.
  if (slot.get() == image) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image, 0);
  }
}

void SpriteButton::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  // Runs even when the node is unchanged, so setting the same image again picks up its current
  // size.
  setContentSize(image ? image->getContentSize() : Size());
  updateImages();
}

void SpriteButton::setPressedImage(Node* image) {
  replaceImage(pressed_, image);
  updateImages();
}

void SpriteButton::setDisabledImage(Node* image) {
  replaceImage(disabled_, image);
  updateImages();
}

void SpriteButton::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

void SpriteButton::selected() {
  MenuItem::selected();
  updateImages();
}

void SpriteButton::unselected() {
  MenuItem::unselected();
  updateImages();
}

void SpriteButton::updateImages() {
  // The pressed image needs an enabled button: one disabled while selected, with no disabled
  // image, falls back to normal.
  Node* shown = normal_;
  if (!isEnabled() && disabled_)
    shown = disabled_;
  else if (isEnabled() && isSelected() && pressed_)
    shown = pressed_;
  // Images are hidden, not removed; if shown is null, every image present is hidden.
  for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()})
    if (image) image->setVisible(image == shown);
}

}  // namespace engine
