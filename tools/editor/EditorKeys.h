// EditorKeys: what a key press or typed text in the editor's window does.
//
// Keys are the editor's shortcuts (arrows, Delete, Ctrl+Z, F5, ...) until the panel's text
// entry is open; then typed text goes into the entry, Backspace/Enter/Escape work it, letters
// arrive as text only (so "g" types a g rather than switching the grid), and Ctrl shortcuts
// still act. Everything else (the mouse, Escape outside the entry, the window) passes on to the
// desktop's input router.
#pragma once

#include <SDL.h>

#include <string>

#include "tools/editor/EditorScreen.h"

namespace editor {

struct WindowInput {
  enum Kind {
    Pass,     // for the input router
    Key,      // `key` for the screen
    Text,     // `text` typed into the entry
    Swallow,  // a key that arrives as text as well: nothing to do
  };
  Kind kind = Pass;
  EditorKey key = EditorKey::Left;
  std::string text;
};

WindowInput editorInputOf(const SDL_Event& event, bool editingText);

}  // namespace editor
