// What the window backend makes of SDL's key and text events, and where it puts the picture.
#ifdef TOLY_HAVE_SDL
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sdl_platform.hpp"

namespace toly {
namespace {

TEST(SdlKeys, KeysWithoutTextGiveTheirCharacterOrTheirScanCode) {
  struct Case {
    SDL_Keycode key;
    KeyPress press;
  };
  const Case cases[] = {
      {SDLK_RETURN, KeyPress::ordinary(13)},   {SDLK_KP_ENTER, KeyPress::ordinary(13)},
      {SDLK_ESCAPE, KeyPress::ordinary(27)},   {SDLK_BACKSPACE, KeyPress::ordinary(8)},
      {SDLK_TAB, KeyPress::ordinary(9)},       {SDLK_UP, KeyPress::extended(72)},
      {SDLK_LEFT, KeyPress::extended(75)},     {SDLK_RIGHT, KeyPress::extended(77)},
      {SDLK_DOWN, KeyPress::extended(80)},     {SDLK_HOME, KeyPress::extended(71)},
      {SDLK_END, KeyPress::extended(79)},      {SDLK_PAGEUP, KeyPress::extended(73)},
      {SDLK_PAGEDOWN, KeyPress::extended(81)}, {SDLK_INSERT, KeyPress::extended(82)},
      {SDLK_DELETE, KeyPress::extended(83)},   {SDLK_F1, KeyPress::extended(59)},
      {SDLK_F5, KeyPress::extended(63)},       {SDLK_F10, KeyPress::extended(68)},
  };
  for (const Case& c : cases) {
    const std::optional<KeyPress> press = key_of(c.key);
    ASSERT_TRUE(press.has_value()) << SDL_GetKeyName(c.key);
    EXPECT_EQ(*press, c.press) << SDL_GetKeyName(c.key);
  }
}

TEST(SdlKeys, ModifiersAloneTextKeysAndKeysBeyondF10GiveNoKeyPress) {
  // Space and letters come once, as text input; a modifier alone is no key at all.
  for (const SDL_Keycode key :
       {SDLK_SPACE, SDLK_a, SDLK_1, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_RALT,
        SDLK_LGUI, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_F11, SDLK_F12}) {
    EXPECT_FALSE(key_of(key).has_value()) << SDL_GetKeyName(key);
  }
}

TEST(SdlText, TypedTextGivesCodePageCharactersAndDropsTheRest) {
  struct Case {
    const char* utf8;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"a", {97}},
      {"Y", {89}},
      {" ", {32}},
      {"?~", {63, 126}},
      {"\xC3\xA9", {130}},  // e acute
      {"\xC3\xBC"
       "b",
       {129, 98}},              // u diaeresis, then b
      {"\xE2\x95\x90", {205}},  // double line across
      {"\xE2\x82\xAC", {}},     // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80"
       "x",
       {120}},               // nor is an emoji
      {"\r\t\x1B\x7F", {}},  // control characters come as keys, not as text
      {"\xA9"
       "c",
       {99}},        // a stray follower byte is skipped
      {"\xC3", {}},  // a sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(characters_of(c.utf8), c.codes) << c.utf8;
}

TEST(SdlLetterbox, ThePictureIsTheLargestCentred4To3Rectangle) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1280, 1024, {0, 32, 1280, 960}},    // taller: bands above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // wider: bands left and right
      {321, 200, {27, 0, 266, 200}},
      {100, 1000, {0, 462, 100, 75}},
      {0, 720, {0, 0, 0, 0}},
      {960, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = letterbox(c.width, c.height);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace toly
#endif
