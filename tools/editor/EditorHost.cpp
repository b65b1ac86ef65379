/*
 * Hands one harness back and forth between the editor and a level run. play_ is the switch: while
 * it is set, frame() steps the run, otherwise the harness itself. The screen's play callback leads
 * to startPlay(), and endPlay() puts the same screen object into a new scene.
 */
#include "tools/editor/EditorHost.h"

#include "engine/testing/Harness.h"

namespace editor {

namespace {

engine::Ptr<engine::Scene> sceneOf(const engine::Ptr<EditorScreen>& screen) {
  auto scene = engine::Scene::create();
  scene->addChild(screen, 0, EditorScreen::kLayerTag);
  return scene;
}

}  // namespace

EditorHost::EditorHost(engine::Harness& harness, const EditorOptions& options)
    : harness_(harness), options_(options) {
  screen_ = engine::make<EditorScreen>(options_);
  screen_->setOnPlay([this](double fromD) { startPlay(fromD); });
  harness_.run(sceneOf(screen_));
}

EditorHost::~EditorHost() {
  play_.reset();
  // The callback captures this host, so it is cleared in case the screen outlives it.
  if (screen_) screen_->setOnPlay(nullptr);
}

void EditorHost::frame() {
  if (!play_) {
    harness_.step();
    return;
  }
  if (!play_->step()) endPlay();
}

void EditorHost::escape() {
  if (play_) endPlay();
}

void EditorHost::startPlay(double fromD) {
  if (play_) return;
  EditorPlay::Setup setup;
  setup.assets = options_.assets;
  setup.compiler = options_.files.compiler;
  setup.python = options_.files.python;
  setup.level = options_.level;
  // Kept local until start() succeeds: after a failure play_ is still null and the editor carries
  // on.
  auto play = std::make_unique<EditorPlay>(harness_, setup);
  // The editor steps aside first: the level scene takes the director from the next frame.
  engine::Ptr<EditorScreen> keep = screen_;
  std::string error;
  if (!play->start(screen_->model(), fromD, error)) {
    screen_->showMessage("Not played: " + error);
    return;
  }
  play_ = std::move(play);
}

void EditorHost::endPlay() {
  // Copied out first, since the reset below destroys the run.
  std::vector<float> path = play_->path();
  double from = play_->from();
  LevelRunResult result = play_->result();
  play_.reset();  // the game's state goes, the resource root comes back
  if (screen_->getParent()) screen_->removeFromParent(true);
  screen_->reloadSheets();
  harness_.run(sceneOf(screen_));
  harness_.step();
  screen_->showRun(path, from, result);
}

}  // namespace editor
