// MyAnchor: the nine anchor points a node can be placed by.
#pragma once

namespace engine {
class Node;
}

enum TagAnchorType {
  ANCHOR_BOTTOM_LEFT = 0,
  ANCHOR_TOP_LEFT = 1,
  ANCHOR_BOTTOM_RIGHT = 2,
  ANCHOR_TOP_RIGHT = 3,
  ANCHOR_CENTER = 4,
  ANCHOR_BOTTOM_CENTER = 5,
  ANCHOR_TOP_CENTER = 6,
  ANCHOR_LEFT_CENTER = 7,
  ANCHOR_RIGHT_CENTER = 8,
};

class MyAnchor {
 public:
  MyAnchor() = delete;
  // Sets only the anchor; the position keeps its value. Unknown values mean bottom-left.
  static void setAnchor(engine::Node* node, int anchor);
};
