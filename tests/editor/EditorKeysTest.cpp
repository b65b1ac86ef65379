// The editor window's keys: shortcuts act until the text entry is open; then typed text goes to
// the entry, letters do not act as shortcuts, and Backspace/Enter/Escape work the entry.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/editor/EditorKeys.h"

using namespace editor;

namespace {

// SDL_Event is a union, so the whole of it is zeroed before the fields of one member are set; the
// rest would otherwise hold leftover bytes.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// The copy stops one byte short of the buffer, and the zeroing before it supplies the terminator
// even for text that is cut.
SDL_Event typed(const char* text) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

}  // namespace

TEST(EditorKeys, ShortcutsActUntilTheEntryIsOpen) {
  // The key column counts only where kind is Key; in the Swallow and Pass rows Left is just a
  // filler. While typing, a plain letter is swallowed because its character arrives separately as
  // a text event, yet Ctrl+Z still undoes.
  struct Case {
    const char* what;
    SDL_Event event;
    bool editing;
    WindowInput::Kind kind;
    EditorKey key;
  } cases[] = {
      {"g: the grid", keyDown(SDLK_g), false, WindowInput::Key, EditorKey::Grid},
      {"g typed", keyDown(SDLK_g), true, WindowInput::Swallow, EditorKey::Left},
      {"Delete", keyDown(SDLK_DELETE), false, WindowInput::Key, EditorKey::Delete},
      {"Delete while typing", keyDown(SDLK_DELETE), true, WindowInput::Swallow, EditorKey::Left},
      {"Ctrl+Z while typing", keyDown(SDLK_z, KMOD_LCTRL), true, WindowInput::Key, EditorKey::Undo},
      {"Backspace", keyDown(SDLK_BACKSPACE), true, WindowInput::Key, EditorKey::Backspace},
      {"Enter", keyDown(SDLK_RETURN), true, WindowInput::Key, EditorKey::Enter},
      {"Escape closes the entry", keyDown(SDLK_ESCAPE), true, WindowInput::Key, EditorKey::Cancel},
      {"Escape ends a run", keyDown(SDLK_ESCAPE), false, WindowInput::Pass, EditorKey::Left},
      {"F6", keyDown(SDLK_F6), false, WindowInput::Key, EditorKey::PlayHere},
      {"text, no entry", typed("g"), false, WindowInput::Pass, EditorKey::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowInput in = editorInputOf(c.event, c.editing);
    EXPECT_EQ(in.kind, c.kind);
    if (c.kind == WindowInput::Key) {
      EXPECT_EQ(in.key, c.key);
    }
  }
  // The letter takes two bytes in UTF-8, and both must come through together.
  WindowInput text = editorInputOf(typed("é"), true);
  EXPECT_EQ(text.kind, WindowInput::Text);
  EXPECT_EQ(text.text, "é");
}
