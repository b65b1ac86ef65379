// EditorScreen: the level editor as a screen of our engine.
//
// The course is drawn with the game's own sheets at true proportions along a ruler of course
// metres and level seconds; the view scrolls (wheel, a drag on empty ground, the arrow keys) and
// zooms. A palette of the catalogue's objects sits below it: pick one, tap the course to place
// it; drag an object to move it, Delete removes the selected one, and the panel on the right
// changes its values. The verdict is worked out in the background after every change and shown
// at the top, with the bot's path drawn on the course and the point where a run first fails
// marked; the checker's findings and the compiler's faults are shown at their objects and lines.
//
// Forks (mark/back lines) stand as flags on the platform they name; a tap on one selects its
// line, which the panel's text entry edits. The selected object's panel adds forks after it and
// opens its p= and v= texts in the entry. For the challenge file the panel shows the list on the
// course: its speed line in the entry, the list removed whole, and the verdict list by list.
//
// Keys, typed text and the wheel come from the host (the desktop's editor window, or a test)
// through keyPressed(), typeText() and wheel(): the engine itself has touches and the back key
// only. While the entry is open, typed text goes into it; Enter applies it as one change,
// Escape (Cancel) closes it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "tools/editor/EditorModel.h"
#include "tools/editor/Verdict.h"

namespace editor {

struct EditorOptions {
  EditorFiles files;
  int level = 0;  // level index 0-31: which stage's sheets, and the level the verdict plays
  bool challenge = false;
  std::string assets = ZB_ASSETS_DIR;
  std::string prover = ZB_EDIT_VERDICT;
  bool verdict = true;  // false: no background verdict (a test of editing alone)
};

enum class EditorKey {
  Left, Right, Up, Down, Delete, Undo, Redo, Save, ZoomIn, ZoomOut, Grid, Restore, Drop,
  PlayStart,  // the real game from the level's start
  PlayHere,   // the real game from the point under the pointer
  // The text entry (while one is open).
  Backspace, Enter, Cancel,
};

// What the panel's text entry edits: a whole text line (a fork, a list's header or speed), or
// an object's p= or v= text.
enum class EntryField { Line, Params, Speed };

class EditorScreen : public engine::Layer {
 public:
  static constexpr int kLayerTag = 1;
  static constexpr engine::Size kWindow{960, 540};
  // Regions of the window (engine coordinates, origin bottom-left).
  static constexpr engine::Rect kCourseView{0, 90, 760, 410};
  static constexpr engine::Rect kPaletteArea{0, 0, 960, 88};
  static constexpr float kPaletteCell = 52;
  static constexpr float kPanelX = 770;
  static constexpr double kPointsPerMetre = 53;  // the game's own scale

  static engine::Ptr<engine::Scene> scene(const EditorOptions& options);
  explicit EditorScreen(const EditorOptions& options);
  ~EditorScreen() override;

  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void keyPressed(EditorKey key);
  // Text typed on the keyboard (UTF-8), for the open entry.
  void typeText(const std::string& text);
  // Opens the entry on `line` (a text line, or an object's p=/v=); false for a line that has
  // no such text.
  bool openEntry(size_t line, EntryField field);
  bool editingText() const { return entry_.has_value(); }
  const std::string& entryText() const { return entry_ ? entry_->text : kNoText; }
  // The selected text line (a fork, a list header), when one is.
  std::optional<size_t> textSelection() const { return textLine_; }
  // Window points of the fork flags now drawn, by their text ("mark A", "back A").
  std::optional<engine::Vec2> forkFlag(const std::string& text) const;
  // Wheel steps: positive scrolls the course on (to the right).
  void wheel(float steps);
  // Where the pointer is (the host reports mouse motion; a touch sets it too).
  void pointerAt(const engine::Vec2& point) { pointer_ = point; }
  // Who plays the level when asked (the host); the course metre to start from.
  void setOnPlay(std::function<void(double fromD)> onPlay) { onPlay_ = std::move(onPlay); }
  // A run played from `fromD` has ended: its path (the player's feet in course metres, per
  // frame) is drawn and its end told.
  void showRun(const std::vector<float>& path, double fromD, const LevelRunResult& result);
  void showMessage(const std::string& text);
  // The game's sheets again, after a run let them go.
  void reloadSheets();
  size_t runDotCount() const { return runDots_; }
  const std::vector<float>& runPath() const { return runPath_; }

  // The view: course metres ↔ window points.
  engine::Vec2 toWindow(double d, double top) const;
  void toCourse(const engine::Vec2& point, double& d, double& top) const;
  double scroll() const { return scroll_; }
  double zoom() const { return zoom_; }  // window points per metre
  void scrollTo(double d);

  EditorModel& model() { return *model_; }
  Verdict* verdict() { return verdict_.get(); }
  // The verdict on the screen (the last answer read from the worker).
  const VerdictState& shownVerdict() const { return shown_; }
  std::string headline() const;
  std::string status() const { return status_; }
  std::optional<size_t> selection() const { return selection_; }
  void select(std::optional<size_t> line);
  const std::string& tool() const { return tool_; }
  // The challenge list on the course (each list is a course of its own, drawn alone).
  int currentList() const { return currentList_; }
  // The palette's names in order; the cell of name i is at paletteCell(i).
  const std::vector<std::string>& palette() const { return palette_; }
  engine::Vec2 paletteCell(size_t index) const;
  // Window points of the panel's buttons, by caption ("height +", "length -", "flip", ...).
  std::optional<engine::Vec2> panelButton(const std::string& caption) const;
  // Texts of the panel and of the markers (findings, faults) now on screen.
  std::vector<std::string> panelTexts() const;
  std::vector<std::string> markerTexts() const;
  // The challenge verdict list by list, as the panel shows it.
  std::vector<std::string> listVerdictTexts() const;
  size_t pathDotCount() const { return pathDots_; }
  bool failMarked() const { return failMarked_; }
  // The objects drawn now (those in view or near it).
  size_t drawnObjects() const { return drawn_.size(); }

  // Looks at the verdict and redraws what changed; the schedule runs it every frame.
  void tick(float dt);

 private:
  struct Drawn {
    size_t line;
    engine::Node* node;
  };
  void loadSheets();
  void buildPaletteNames();
  void buildChrome();
  void buildPalette();
  void rebuildCourse();
  void rebuildOverlay();
  void drawListVerdict(engine::Color4B pathColour);
  void drawBotRun(const std::vector<float>& path, const std::vector<float>& touches, double speed,
                  engine::Color4B colour, float failAt, const char* failText);
  void rebuildPanel();
  void rebuildRuler();
  void placeCourseNode();
  void afterChange();
  std::optional<size_t> objectAt(const engine::Vec2& point) const;
  engine::Ptr<engine::Node> pictureOf(const PlacedObject& o) const;
  std::string frameOf(const std::string& name) const;
  int listUnder(double d) const;
  void panelStep(const std::string& what, double by);
  void addList();
  void nextList();
  void addFork(bool back);
  void commitEntry();
  void selectText(std::optional<size_t> line);
  void panelButtons(const std::vector<std::string>& captions, float top,
                    const std::function<void(const std::string&)>& run);
  std::optional<size_t> forkAt(const engine::Vec2& point) const;

  struct Entry {
    size_t line;
    EntryField field;
    std::string text;
  };
  static inline const std::string kNoText;

  EditorOptions options_;
  std::unique_ptr<EditorModel> model_;
  std::unique_ptr<Verdict> verdict_;
  VerdictState shown_;  // the last finished verdict, drawn
  VerdictState last_;   // the worker's latest word (perhaps still working)
  uint64_t submitted_ = 0, drawnRevision_ = 0;

  double scroll_ = -4;  // course metres at the view's left edge
  double zoom_ = kPointsPerMetre * 0.8;
  double midY_ = kCourseView.origin.y + kCourseView.size.height * 0.5;
  std::optional<size_t> selection_;
  std::optional<size_t> textLine_;
  std::optional<Entry> entry_;
  struct Flag {
    size_t line;
    std::string text;
    engine::Rect area;  // course points
  };
  std::vector<Flag> flags_;
  int currentList_ = 0;  // the challenge list new objects go to when nothing is selected
  std::string tool_;
  std::string status_;
  std::vector<std::string> palette_;
  std::map<std::string, std::vector<std::string>> frames_;  // catalogue name → its frames

  engine::Node* course_ = nullptr;   // objects, in course points (53 per metre)
  engine::Node* objects_ = nullptr;
  engine::Node* overlay_ = nullptr;  // path, failure mark, findings
  engine::Node* ruler_ = nullptr;
  engine::Node* panel_ = nullptr;
  engine::Node* markers_ = nullptr;  // labels over the course (window points)
  engine::TextLabel* headlineLabel_ = nullptr;
  engine::TextLabel* statusLabel_ = nullptr;
  engine::Node* selectionBox_ = nullptr;
  std::vector<Drawn> drawn_;
  double builtFrom_ = 0, builtTo_ = 0;  // the stretch of course drawn
  std::map<std::string, engine::Vec2> buttons_;
  std::vector<std::string> panelCaptions_;
  size_t pathDots_ = 0, runDots_ = 0;
  engine::Vec2 pointer_{380, 295};
  std::function<void(double)> onPlay_;
  std::vector<float> runPath_;
  double runFrom_ = 0;
  bool failMarked_ = false;

  enum class Drag { None, Object, Pan, Palette };
  Drag drag_ = Drag::None;
  engine::Vec2 dragStart_;
  bool dragMoved_ = false;
};

}  // namespace editor
