// EditorModel: one level source being edited — the changes, their undo and redo, the journal
// that survives a killed editor, and saving through the level compiler.
//
// Every change is one step that undo takes back (the last kUndoSteps are kept). After each
// change the whole source goes to a journal file next to it, so an editor that is killed loses
// at most the change it was making; the next start offers the journal back. Saving writes the
// source atomically (the previous one kept as NAME.lvl.bak), runs the compiler the asset tools
// run, and writes the kept replay the verdict proved. A save that fails says why and keeps the
// edit and the journal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tools/editor/CourseLayout.h"
#include "tools/editor/LevelSource.h"
#include "tools/levels/LevelData.h"

namespace editor {

struct EditorFiles {
  std::string source;    // the .lvl being edited
  std::string compiled;  // where saving writes the level file (.plist)
  std::string replay;    // where saving writes the kept replay ("" writes none)
  std::string compiler;  // tools/levels/compile_levels.py
  std::string python = "/usr/bin/python3";
};

struct SaveResult {
  bool saved = false;     // the source is on disk
  bool compiled = false;  // and the compiler wrote the level file
  bool replayKept = false;
  std::string message;    // what the editor shows
};

class EditorModel {
 public:
  static constexpr size_t kUndoSteps = 200;
  static constexpr double kDefaultGrid = 0.1;  // metres

  EditorModel(levels::Catalogue catalogue, EditorFiles files);

  // Reads the source; a missing file starts a new level (speed 3, one strip of ground).
  // A source the compiler rejects opens all the same, with its faults in layout().faults.
  void open();
  const EditorFiles& files() const { return files_; }
  const levels::Catalogue& catalogue() const { return catalogue_; }
  const LevelSource& source() const { return source_; }
  const CourseLayout& layout() const { return layout_; }
  std::string text() const { return source_.write(); }
  // Bumped by every change, undo and redo: the verdict is for one revision.
  uint64_t revision() const { return revision_; }
  bool dirty() const { return text() != savedText_; }

  // Grid for placing and moving, in metres; 0 turns snapping off.
  void setGrid(double metres) { grid_ = metres; }
  double grid() const { return grid_; }

  // Places an object at the course position and top given (snapped), at the end of its course
  // (the challenge list `list`, -1 for an ordinary level) so no other object's place changes.
  // Returns its line.
  size_t place(const std::string& name, double d, double top, int list = -1,
               const std::string& params = "");
  // Moves the object on `line` by (dd, dtop) metres, its new place snapped; "+"/">"/"^"/"="
  // forms keep their form. Objects placed relative to a platform move with it.
  bool move(size_t line, double dd, double dtop);
  // Puts the object on `line` at an absolute course position and top (snapped).
  bool moveTo(size_t line, double d, double top);
  bool setValues(size_t line, const ObjectLine& values);
  // Any line: objects, marks, backs, list headers.
  bool remove(size_t line);
  // A text line (mark NAME, back NAME, list N, speed S, dark, a comment) before line `at`.
  bool insertText(size_t at, const std::string& text);
  bool setText(size_t line, const std::string& text);
  // The challenge file's lists: how many headers, the line of list `list`'s header and of its
  // speed (none when absent), and the removal of a whole list (its header, speed and objects) in
  // one step, the lists after it numbered down so the numbers stay 0..N-1.
  int listCount() const;
  std::optional<size_t> listHeaderLine(int list) const;
  std::optional<size_t> listSpeedLine(int list) const;
  bool removeList(int list);

  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // The journal left by an editor that did not save, when it differs from the source.
  const std::optional<std::string>& journalOffered() const { return journal_; }
  // Takes the journal's text as one change (undo gives back the source as it was on disk).
  void takeJournal();
  void dropJournal();
  std::string journalPath() const { return files_.source + ".journal"; }

  // `provenReplay`: a replay file the verdict wrote for exactly this text, copied to
  // files().replay when given.
  SaveResult save(const std::string& provenReplay = "");

 private:
  void change(LevelSource next);
  void relayout();
  void writeJournal();
  double snap(double v) const;

  levels::Catalogue catalogue_;
  EditorFiles files_;
  LevelSource source_;
  CourseLayout layout_;
  std::string savedText_;
  std::deque<LevelSource> undo_, redo_;
  std::optional<std::string> journal_;
  uint64_t revision_ = 0;
  double grid_ = kDefaultGrid;
};

// The text of a new level: its speed and a first strip of ground under the falling player.
std::string newLevelText(const std::string& groundName);

}  // namespace editor
