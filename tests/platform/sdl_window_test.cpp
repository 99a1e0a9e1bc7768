#include <gtest/gtest.h>

#include "platform/sdl_platform.hpp"

namespace toly {
namespace {

TEST(LetterboxTest, ThePictureKeepsFourToThreeCentredInAnyWindow) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  for (const Case& c : std::vector<Case>{
           {1280, 1024, {0, 32, 1280, 960}},    // taller than 4:3: bands above and below
           {1920, 1080, {240, 0, 1440, 1080}},  // wider: bands left and right
           {960, 720, {0, 0, 960, 720}},
           {321, 200, {27, 0, 266, 200}},
           {0, 0, {0, 0, 0, 0}},
       }) {
    const SDL_Rect r = letterbox(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.w, c.expected.w) << c.width << "x" << c.height;
    EXPECT_EQ(r.h, c.expected.h) << c.width << "x" << c.height;
  }
}

TEST(SdlKeysTest, KeysWithoutTextBecomeTheGamesCodes) {
  EXPECT_EQ(key_of(SDLK_RETURN), KeyPress::ordinary(13));
  EXPECT_EQ(key_of(SDLK_KP_ENTER), KeyPress::ordinary(13));
  EXPECT_EQ(key_of(SDLK_ESCAPE), KeyPress::ordinary(27));
  EXPECT_EQ(key_of(SDLK_BACKSPACE), KeyPress::ordinary(8));
  EXPECT_EQ(key_of(SDLK_TAB), KeyPress::ordinary(9));
  EXPECT_EQ(key_of(SDLK_UP), KeyPress::extended(72));
  EXPECT_EQ(key_of(SDLK_LEFT), KeyPress::extended(75));
  EXPECT_EQ(key_of(SDLK_RIGHT), KeyPress::extended(77));
  EXPECT_EQ(key_of(SDLK_DOWN), KeyPress::extended(80));
  EXPECT_EQ(key_of(SDLK_HOME), KeyPress::extended(71));
  EXPECT_EQ(key_of(SDLK_END), KeyPress::extended(79));
  EXPECT_EQ(key_of(SDLK_PAGEUP), KeyPress::extended(73));
  EXPECT_EQ(key_of(SDLK_PAGEDOWN), KeyPress::extended(81));
  EXPECT_EQ(key_of(SDLK_INSERT), KeyPress::extended(82));
  EXPECT_EQ(key_of(SDLK_DELETE), KeyPress::extended(83));
  EXPECT_EQ(key_of(SDLK_F1), KeyPress::extended(59));
  EXPECT_EQ(key_of(SDLK_F10), KeyPress::extended(68));
  // Space and letters come as text, once; modifiers alone are no key; F11 and F12 do not exist
  // for the game.
  for (const SDL_Keycode key : {SDLK_SPACE, SDLK_a, SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT,
                                SDLK_CAPSLOCK, SDLK_F11, SDLK_F12}) {
    EXPECT_FALSE(key_of(key)) << key;
  }
}

TEST(SdlKeysTest, TextInputGivesThePrintableCharactersAsTyped) {
  EXPECT_EQ(characters_of("aZ ?"), (std::vector<std::uint8_t>{'a', 'Z', ' ', '?'}));
  EXPECT_TRUE(characters_of("\xC3\xA9").empty());  // no code-page-437 key for it here
}

}  // namespace
}  // namespace toly
