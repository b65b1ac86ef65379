/*
 * Turns an SDL event into a WindowInput for the editor. Typed text counts while an entry is open;
 * a key press is then tried as an entry key first, and goes on to the shortcuts if Ctrl is held.
 * With no entry open, a press goes straight to the shortcut table. Whatever matches nothing keeps
 * the default kind, Pass.
 */
#include "tools/editor/EditorKeys.h"

#include <optional>

namespace editor {
namespace {

std::optional<EditorKey> shortcutOf(const SDL_KeyboardEvent& key) {
  bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  switch (key.keysym.sym) {
    case SDLK_LEFT: return EditorKey::Left;
    case SDLK_RIGHT: return EditorKey::Right;
    case SDLK_UP: return EditorKey::Up;
    case SDLK_DOWN: return EditorKey::Down;
    case SDLK_DELETE: return EditorKey::Delete;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return EditorKey::ZoomIn;
    case SDLK_MINUS: case SDLK_KP_MINUS: return EditorKey::ZoomOut;
    // Without Ctrl, z, y and s leave the switch and give nullopt, which ends as Pass.
    case SDLK_z: if (ctrl) return EditorKey::Undo; break;
    case SDLK_y: if (ctrl) return EditorKey::Redo; break;
    case SDLK_s: if (ctrl) return EditorKey::Save; break;
    case SDLK_g: return EditorKey::Grid;
    case SDLK_r: return EditorKey::Restore;
    case SDLK_n: return EditorKey::Drop;
    case SDLK_F5: return EditorKey::PlayStart;
    case SDLK_F6: return EditorKey::PlayHere;
    default: break;
  }
  return std::nullopt;
}

std::optional<EditorKey> entryKeyOf(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_BACKSPACE: return EditorKey::Backspace;
    case SDLK_RETURN: case SDLK_KP_ENTER: return EditorKey::Enter;
    case SDLK_ESCAPE: return EditorKey::Cancel;
    default: return std::nullopt;
  }
}

WindowInput keyInput(EditorKey key) {
  WindowInput in;
  in.kind = WindowInput::Key;
  in.key = key;
  return in;
}

}  // namespace

WindowInput editorInputOf(const SDL_Event& event, bool editingText) {
  WindowInput in;
  if (editingText && event.type == SDL_TEXTINPUT) {
    in.kind = WindowInput::Text;
    in.text = event.text.text;
    return in;
  }
  if (event.type != SDL_KEYDOWN) return in;
  if (editingText) {
    if (auto key = entryKeyOf(event.key)) return keyInput(*key);
    // Stopping here keeps bare arrows and Delete from acting on the course while text is typed;
    // Ctrl+S falls through to shortcutOf and saves.
    if ((event.key.keysym.mod & KMOD_CTRL) == 0) {
      in.kind = WindowInput::Swallow;
      return in;
    }
  }
  if (auto key = shortcutOf(event.key)) return keyInput(*key);
  return in;
}

}  // namespace editor
