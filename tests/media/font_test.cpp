// The compiled-in 8 x 8 font: glyphs the game's screens rely on, pinned row by row as Debian's
// console fonts draw them (the ones of the IBM design), and the blanks.
#include "media/font.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace toly {
namespace {

struct PinnedGlyph {
  int code;
  std::array<std::uint8_t, 8> rows;
};

TEST(Font, TheGlyphsOfTheIntroFramesLettersAndSymbolsAreTheIbmOnes) {
  const PinnedGlyph pinned[] = {
      {65, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},   // A
      {3, {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00}},    // heart
      {205, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}},  // double line across
      {186, {0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},  // double line down
      {201, {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36}},  // double top-left corner
      {187, {0x00, 0x00, 0xFE, 0x06, 0xF6, 0x36, 0x36, 0x36}},  // double top-right corner
      {200, {0x36, 0x36, 0x37, 0x30, 0x3F, 0x00, 0x00, 0x00}},  // double bottom-left corner
      {188, {0x36, 0x36, 0xF6, 0x06, 0xFE, 0x00, 0x00, 0x00}},  // double bottom-right corner
      {176, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},  // light shade
      {247, {0x00, 0x76, 0xDC, 0x00, 0x76, 0xDC, 0x00, 0x00}},  // wave sign
  };
  for (const PinnedGlyph& glyph : pinned) {
    EXPECT_EQ(CP437_FONT[static_cast<std::size_t>(glyph.code)], glyph.rows)
        << "code " << glyph.code;
  }
}

TEST(Font, OnlyTheBlankCodesShowNothing) {
  for (std::size_t code = 0; code < CP437_FONT.size(); ++code) {
    bool empty = true;
    for (const std::uint8_t row : CP437_FONT[code]) empty = empty && row == 0;
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(empty, blank) << "code " << code;
  }
}

}  // namespace
}  // namespace toly
