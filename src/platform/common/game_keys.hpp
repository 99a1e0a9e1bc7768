// The keys of the game that give no typed character of their own, in one table that every
// backend reads: the name a key script gives each, the name the window system (SDL) and the
// browser (KeyboardEvent.key) give it, and the key press the game receives. Also the way from
// typed text to the game's code-page characters. Nothing here knows SDL or the browser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "media/keyboard.hpp"

namespace toly {

struct NamedKey {
  std::string_view script_name;  // in key scripts: "enter", "pgup", "f1"
  KeyPress press;
  // SDL's name of the key ("" when it arrives as typed text) and of its keypad twin, if any.
  std::string_view window_name;
  std::string_view window_keypad_name;
  // The browser's KeyboardEvent.key ("" when it arrives as typed text).
  std::string_view browser_name;
};

// KeyPress::ordinary and KeyPress::extended, usable in a constant table.
constexpr KeyPress character_key(std::uint8_t character) {
  return KeyPress{character, 0};
}
constexpr KeyPress extended_key(int scan_code) {
  return KeyPress{0, static_cast<std::uint8_t>(scan_code)};
}

inline constexpr std::array<NamedKey, 26> NAMED_KEYS = {{
    {"enter", character_key(ENTER_KEY), "Return", "Keypad Enter", "Enter"},
    {"esc", character_key(ESCAPE_KEY), "Escape", "", "Escape"},
    {"space", character_key(SPACE_KEY), "", "", ""},  // typed text in both
    // A script's "#" after white space starts a comment, so the key has a name too.
    {"hash", character_key('#'), "", "", ""},
    {"tab", character_key(TAB_KEY), "Tab", "", "Tab"},
    {"backspace", character_key(BACKSPACE_KEY), "Backspace", "", "Backspace"},
    {"up", extended_key(scan::UP), "Up", "", "ArrowUp"},
    {"down", extended_key(scan::DOWN), "Down", "", "ArrowDown"},
    {"left", extended_key(scan::LEFT), "Left", "", "ArrowLeft"},
    {"right", extended_key(scan::RIGHT), "Right", "", "ArrowRight"},
    {"home", extended_key(scan::HOME), "Home", "", "Home"},
    {"end", extended_key(scan::END), "End", "", "End"},
    {"pgup", extended_key(scan::PAGE_UP), "PageUp", "", "PageUp"},
    {"pgdn", extended_key(scan::PAGE_DOWN), "PageDown", "", "PageDown"},
    {"ins", extended_key(scan::INSERT), "Insert", "", "Insert"},
    {"del", extended_key(scan::DELETE), "Delete", "", "Delete"},
    {"f1", extended_key(scan::F1), "F1", "", "F1"},
    {"f2", extended_key(scan::F1 + 1), "F2", "", "F2"},
    {"f3", extended_key(scan::F1 + 2), "F3", "", "F3"},
    {"f4", extended_key(scan::F1 + 3), "F4", "", "F4"},
    {"f5", extended_key(scan::F1 + 4), "F5", "", "F5"},
    {"f6", extended_key(scan::F1 + 5), "F6", "", "F6"},
    {"f7", extended_key(scan::F1 + 6), "F7", "", "F7"},
    {"f8", extended_key(scan::F1 + 7), "F8", "", "F8"},
    {"f9", extended_key(scan::F1 + 8), "F9", "", "F9"},
    {"f10", extended_key(scan::F1 + 9), "F10", "", "F10"},
}};

// The key press of a key script's key name.
std::optional<KeyPress> key_of_script_name(std::string_view name);
// The key press of a key the window system names (SDL_GetKeyName); nothing for keys that arrive
// as typed text (Space among them) or that the game never receives (modifiers alone, F11).
std::optional<KeyPress> key_of_window_name(std::string_view name);
// The same for the browser's KeyboardEvent.key of a key that gives no character.
std::optional<KeyPress> key_of_browser_name(std::string_view name);

// The character codes of typed text: ASCII as it is, other characters as their code-page-437
// codes; control characters and characters the code page lacks are left out.
std::vector<std::uint8_t> characters_of(std::string_view utf8);

}  // namespace toly
