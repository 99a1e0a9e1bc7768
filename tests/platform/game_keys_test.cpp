// The one table of named keys: a key script, the window and the browser give the game the same
// key press for the same key, and keys the game never receives give none.
#include "platform/common/game_keys.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace toly {
namespace {

TEST(GameKeys, TheBrowsersKeyNamesGiveTheWindowsKeyPresses) {
  struct Case {
    std::string_view browser;  // KeyboardEvent.key
    std::string_view window;   // SDL_GetKeyName
    KeyPress press;
  };
  const Case cases[] = {
      {"Enter", "Return", KeyPress::ordinary(13)},
      {"Enter", "Keypad Enter", KeyPress::ordinary(13)},
      {"Escape", "Escape", KeyPress::ordinary(27)},
      {"Backspace", "Backspace", KeyPress::ordinary(8)},
      {"Tab", "Tab", KeyPress::ordinary(9)},
      {"ArrowUp", "Up", KeyPress::extended(72)},
      {"ArrowLeft", "Left", KeyPress::extended(75)},
      {"ArrowRight", "Right", KeyPress::extended(77)},
      {"ArrowDown", "Down", KeyPress::extended(80)},
      {"Home", "Home", KeyPress::extended(71)},
      {"End", "End", KeyPress::extended(79)},
      {"PageUp", "PageUp", KeyPress::extended(73)},
      {"PageDown", "PageDown", KeyPress::extended(81)},
      {"Insert", "Insert", KeyPress::extended(82)},
      {"Delete", "Delete", KeyPress::extended(83)},
      {"F1", "F1", KeyPress::extended(59)},
      {"F5", "F5", KeyPress::extended(63)},
      {"F10", "F10", KeyPress::extended(68)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_of_browser_name(c.browser), std::optional<KeyPress>(c.press)) << c.browser;
    EXPECT_EQ(key_of_window_name(c.window), std::optional<KeyPress>(c.press)) << c.window;
  }
}

TEST(GameKeys, TextKeysModifiersAndKeysBeyondF10GiveNoNamedKeyPress) {
  for (const std::string_view name :
       {" ", "a", "A", "1", "Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
        "F11", "F12", "Dead", "Unidentified", "Space", ""}) {
    EXPECT_FALSE(key_of_browser_name(name).has_value()) << '"' << name << '"';
    EXPECT_FALSE(key_of_window_name(name).has_value()) << '"' << name << '"';
  }
}

TEST(GameKeys, EveryRowGivesOneKeyPressUnderAllItsNames) {
  for (const NamedKey& key : NAMED_KEYS) {
    EXPECT_EQ(key_of_script_name(key.script_name), std::optional<KeyPress>(key.press))
        << key.script_name;
    if (!key.window_name.empty()) {
      EXPECT_EQ(key_of_window_name(key.window_name), std::optional<KeyPress>(key.press))
          << key.script_name;
    }
    if (!key.browser_name.empty()) {
      EXPECT_EQ(key_of_browser_name(key.browser_name), std::optional<KeyPress>(key.press))
          << key.script_name;
    }
    // A key that is typed text in one is typed text in the other: Space.
    EXPECT_EQ(key.window_name.empty(), key.browser_name.empty()) << key.script_name;
  }
}

TEST(GameKeys, TheBrowsersOneCharacterKeysBecomeCodePageCharacters) {
  struct Case {
    std::string_view key;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"y", {121}},
      {"Y", {89}},
      {" ", {32}},
      {"\xC3\xA9", {130}},              // e acute, as a French keyboard types it
      {"\xE2\x82\xAC", {}},             // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80", {}},         // nor is an emoji
      {std::string_view("\0", 1), {}},  // no control characters
  };
  for (const Case& c : cases) EXPECT_EQ(characters_of(c.key), c.codes);
}

}  // namespace
}  // namespace toly
