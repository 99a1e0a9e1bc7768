// The window's picture of colour numbers against the picture of packed colours the browser and the
// headless driver draw: through the 16 colours drawn beside it, the same pixels.
#include "platform/common/shown_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace toly {
namespace {

// Every channel in its own place, so that no two different colours pack alike.
std::uint32_t packed(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
}

TEST(ShownColourNumbers, ThroughTheirColoursTheyAreThePictureOfPackedColours) {
  struct Case {
    std::string name;
    ScreenMode mode;
    bool bright;
    bool cursor;
    TextCursor line_cursor;
  };
  const Case cases[] = {
      {"graphics page", ScreenMode::GRAPHICS_320X200, false, false, {1, 1}},
      {"graphics page, bright letters", ScreenMode::GRAPHICS_320X200, true, false, {1, 1}},
      {"cursor in the first cell", ScreenMode::GRAPHICS_320X200, false, true, {1, 1}},
      {"cursor in the last cell", ScreenMode::GRAPHICS_320X200, true, true, {25, 40}},
      {"cursor past the last column", ScreenMode::GRAPHICS_320X200, false, true, {3, 41}},
      {"text screen", ScreenMode::TEXT_80X25, false, false, {1, 1}},
      {"text screen, bright letters", ScreenMode::TEXT_80X25, true, true, {2, 2}},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.mode = c.mode;
    // A page of every byte value (the high bits are no colour), shown while another is written,
    // through a palette that is not the standard one, and text of every character and colour.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<std::uint8_t>(seed >> 16);
    };
    screen.visible_page = 1;
    for (std::uint8_t& pixel : screen.pages[1]) pixel = next();
    for (std::size_t n = 0; n < 16; ++n) screen.palette[n] = static_cast<std::uint8_t>(63 - n * 3);
    for (TextCell& cell : screen.text) cell = TextCell{next(), next()};
    screen.text_colour = 14;
    Keyboard keyboard;
    keyboard.line_input_active = c.cursor;
    keyboard.line_cursor = c.line_cursor;

    const int width = shown_picture_width(screen);
    const std::size_t size = static_cast<std::size_t>(width) * SHOWN_PICTURE_HEIGHT;
    std::vector<std::uint32_t> pixels(size, 0xDEADu);
    draw_shown_picture(screen, keyboard, c.cursor, c.bright,
                       reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, packed);
    std::vector<std::uint8_t> numbers(size, 0xEE);
    draw_shown_colour_numbers(screen, keyboard, c.cursor, numbers.data(), width);
    const std::array<std::uint32_t, 16> colours = shown_colours(screen, c.bright, packed);

    int wrong = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (numbers[i] > 15 || colours[numbers[i]] != pixels[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

}  // namespace
}  // namespace toly
