// The window system's events as the game's key presses and taps: a held key counts once, Alt+Enter
// switches between the window and full screen, a click is the screen pixel under it, and closing
// the window ends the program.
#pragma once

#include <SDL.h>

#include <optional>

#include "media/keyboard.hpp"

namespace toly {

class MeasurementTrace;
class SdlWindow;

// The key press of a key that gives no text (Enter, Escape, cursor and function keys, ...);
// nothing for keys that arrive as text input (Space among them) or that the game never receives
// (modifiers alone). Text input goes through characters_of (platform/common/game_keys.hpp).
std::optional<KeyPress> key_of(SDL_Keycode key);

class SdlInput {
 public:
  SdlInput(Keyboard& keyboard, SdlWindow& window, MeasurementTrace& trace)
      : keyboard_(keyboard), window_(window), trace_(trace) {}

  // Takes one event: a key or a tap into the keyboard's buffer, a window event to the window.
  void handle(const SDL_Event& event);

 private:
  Keyboard& keyboard_;
  SdlWindow& window_;
  MeasurementTrace& trace_;
  bool held_key_repeating_ = false;
};

}  // namespace toly
