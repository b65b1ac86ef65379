/*
 * Looks up a node's anchor point by number and sets it; a null node is ignored.
 */
#include "shell/MyAnchor.h"

#include "engine/scene/Node.h"

void MyAnchor::setAnchor(engine::Node* node, int anchor) {
  if (!node) return;
  // Indexed by TagAnchorType, so the order must match the enum.
  static constexpr engine::Vec2 kAnchors[] = {{0, 0},   {0, 1},   {1, 0}, {1, 1},  {0.5f, 0.5f},
                                              {0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {1, 0.5f}};
  const bool known = anchor >= ANCHOR_BOTTOM_LEFT && anchor <= ANCHOR_RIGHT_CENTER;
  node->setAnchorPoint(known ? kAnchors[anchor] : kAnchors[ANCHOR_BOTTOM_LEFT]);
}
