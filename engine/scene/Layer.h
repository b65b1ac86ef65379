// Layer: a window-sized node that can take targeted touches and the back key.
//
// With touches enabled, the layer is registered with the director's touch dispatcher while it is
// in the running scene (from onEnter to onExit), at its touch priority (0 by default; inside an
// open Popup, never below the popup's menu priority) and
// swallowing the touches it claims unless told otherwise. With the keypad enabled, the director
// hands it the back key through keyBackClicked(). Subclasses override the touch handlers; the plain
// layer claims nothing.
#pragma once

#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
 public:
  static Ptr<Layer> create() { return make<Layer>(); }
  Layer();
  ~Layer() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallowsTouches_; }

  void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
  bool isKeypadEnabled() const { return keypadEnabled_; }
  // The device's back key, while the keypad is enabled and the layer is in the running scene.
  virtual void keyBackClicked() {}

  bool onTouchBegan(Touch* touch) override;

  void onEnter() override;
  void onExit() override;

 protected:
  // Registers with the dispatcher (called on enter when touches are enabled); a subclass may
  // override it to register differently.
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();
  // The priority the dispatcher uses: the layer's own, raised above the backdrop of the popup
  // it is inside, if any.
  int dispatchPriority() const;

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool swallowsTouches_ = true;
  bool registered_ = false;
  int touchPriority_ = 0;
};

}  // namespace engine
