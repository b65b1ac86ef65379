// TouchPriority: the one ladder of touch priorities every screen uses (lower is asked first).
//
//   kHostOverlay   the host's own dialogs (store confirmation, quit): above anything the game shows
//   kPopupMenu     the menus of the topmost popup
//   kPopup         a popup's backdrop: claims every touch, so nothing beneath it reacts
//   kMenu          a screen's menus: claim a touch only when it lands on an item
//   kPlayLayer     the screen's own layer (the level's jump touches, a scroll view)
//
// A popup opened over another one goes kPopupStep further up the ladder, so the newest popup and
// its menu are always asked first. Nothing else in the game picks a raw number.
#pragma once

namespace engine {

struct TouchPriority {
  static constexpr int kPlayLayer = 0;
  static constexpr int kMenu = -128;
  static constexpr int kPopup = -256;
  static constexpr int kPopupMenu = kPopup - 1;
  static constexpr int kPopupStep = -16;
  static constexpr int kHostOverlay = -1024;

  // The backdrop and menu priorities of a popup with `below` popups already open under it.
  static constexpr int popup(int below) { return kPopup + below * kPopupStep; }
  static constexpr int popupMenu(int below) { return kPopupMenu + below * kPopupStep; }
};

}  // namespace engine
