#include "platform/sdl/sdl_input.hpp"

#include "media/errors.hpp"
#include "platform/common/game_keys.hpp"
#include "platform/sdl/measurement_trace.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace toly {

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    // The window was closed, or the program was asked to end: SDL's own handlers of SIGTERM
    // and SIGINT post this event, which also ends a sleeping event wait at once.
    case SDL_QUIT:
      throw ProgramEnd{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window_.force_present();
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN: {
      // A key held down counts once: the repeats it makes, and the text each of them brings,
      // stay out of the type-ahead buffer, which keeps its room for the next separate press.
      held_key_repeating_ = event.key.repeat != 0;
      if (held_key_repeating_) return;
      const SDL_Keycode key = event.key.keysym.sym;
      if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
        window_.toggle_full_screen();
        return;
      }
      if (const std::optional<KeyPress> press = key_of(key)) {
        trace_.event("key");
        keyboard_.buffer.push(*press);
      }
      return;
    }
    case SDL_KEYUP:
      held_key_repeating_ = false;
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (const std::optional<Tap> tap = window_.tap_at(event.button.x, event.button.y)) {
          trace_.event("tap");
          keyboard_.buffer.push(*tap);
        }
      }
      return;
    case SDL_TEXTINPUT:
      // SDL gives a key's text right after the key itself, repeats included.
      if (held_key_repeating_) return;
      for (const std::uint8_t character : characters_of(event.text.text)) {
        trace_.event("key");
        keyboard_.buffer.push(KeyPress::ordinary(character));
      }
      return;
    default:
      return;
  }
}

std::optional<KeyPress> key_of(SDL_Keycode key) {
  // Printable keys, Space among them, arrive as text input; modifiers alone are no key at all.
  return key_of_window_name(SDL_GetKeyName(key));
}

}  // namespace toly
