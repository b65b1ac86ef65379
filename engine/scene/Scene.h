// Scene: the root of a screen's node tree, as large as the window. The director runs one scene at
// a time; its position names its bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Ptr<Scene> create() { return make<Scene>(); }
  Scene();
};

}  // namespace engine
