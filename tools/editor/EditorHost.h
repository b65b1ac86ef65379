// EditorHost: the editor screen and the real game taking turns in one harness.
//
// The host runs the editor's frames; when the designer plays (from the start or from the point
// under the pointer) the editor steps aside, the real game runs the level as it stands, and when
// the run ends or Escape is pressed the editor comes back with the same view and the run's path
// drawn on the course. The desktop's editor window and the tests drive the same host.
#pragma once

#include <memory>

#include "engine/base/Ptr.h"
#include "tools/editor/EditorPlay.h"
#include "tools/editor/EditorScreen.h"

namespace engine {
class Harness;
}

namespace editor {

class EditorHost {
 public:
  EditorHost(engine::Harness& harness, const EditorOptions& options);
  ~EditorHost();

  EditorScreen* screen() const { return screen_.get(); }
  bool playing() const { return play_ != nullptr; }
  EditorPlay* play() const { return play_.get(); }
  // One frame: the editor's, or the run's while one is played.
  void frame();
  // Escape: ends the run in play (the editor has no use for it).
  void escape();

 private:
  void startPlay(double fromD);
  void endPlay();

  engine::Harness& harness_;
  EditorOptions options_;
  engine::Ptr<EditorScreen> screen_;
  std::unique_ptr<EditorPlay> play_;
};

}  // namespace editor
