// The picture a display shows of the screen, for the window, the browser and the headless
// driver's pictures alike: the visible graphics page through the palette, with the typing cursor
// over it, or the 80 x 25 text screen in the font. Pixels are 32 bits, each display packing a
// colour in its own channel order, or colour numbers, a byte each, with the 16 colours they stand
// for beside them. Also what a display keeps to know when to draw again. With bright letters the
// dark colours are shown through their light partners; the pages and their colour numbers stay
// as the game drew them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/font.hpp"
#include "media/keyboard.hpp"
#include "media/screen.hpp"

namespace toly {

constexpr int TEXT_PICTURE_WIDTH = TEXT_COLUMNS * 8;
constexpr int SHOWN_PICTURE_HEIGHT = SCREEN_HEIGHT;
static_assert(TEXT_ROWS * 8 == SHOWN_PICTURE_HEIGHT);

// 320 pixels across in the graphics mode, 640 in the text mode.
inline int shown_picture_width(const Screen& screen) {
  return screen.mode == ScreenMode::TEXT_80X25 ? TEXT_PICTURE_WIDTH : SCREEN_WIDTH;
}

// Bright letters: each colour too dark to read against black (blue 1.6 : 1, red 2.7 : 1, dark grey
// 2.8 : 1, magenta 3.3 : 1) shown as its light partner of the palette (light blue 4.1 : 1, light
// red 6.7 : 1, light grey 9.0 : 1, light magenta 8.0 : 1). Brown, 4.0 : 1, is never text.
inline constexpr std::array<std::uint8_t, 16> BRIGHT_PARTNERS = {0, 9, 2,  3,  12, 13, 6,  7,
                                                                 7, 9, 10, 11, 12, 13, 14, 15};

// The colour a display shows for `colour`.
inline Rgb shown_colour(Rgb colour, bool bright) {
  if (!bright) return colour;
  for (std::size_t number = 0; number < BRIGHT_PARTNERS.size(); ++number) {
    const Rgb standard = standard_colour(static_cast<int>(number));
    if (standard.red == colour.red && standard.green == colour.green &&
        standard.blue == colour.blue) {
      return standard_colour(BRIGHT_PARTNERS[number]);
    }
  }
  return colour;
}

namespace shown_picture_detail {

template <typename Pixel>
Pixel* pixel_row(std::uint8_t* pixels, int pitch, int y) {
  return reinterpret_cast<Pixel*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
}

template <typename Pack>
std::array<std::uint32_t, 16> packed_palette(const std::array<std::uint8_t, 16>& palette,
                                             bool bright, Pack pack) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t n = 0; n < colours.size(); ++n) {
    colours[n] = pack(shown_colour(display_colour(palette[n]), bright));
  }
  return colours;
}

// The text screen's colours are the standard ones whatever the palette holds.
template <typename Pack>
std::array<std::uint32_t, 16> packed_standard_colours(bool bright, Pack pack) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t n = 0; n < colours.size(); ++n) {
    colours[n] = pack(shown_colour(standard_colour(static_cast<int>(n)), bright));
  }
  return colours;
}

// The drawing below puts colours[n] for colour number n: packed colours for a picture of 32-bit
// pixels, the numbers themselves for a picture of colour numbers.
template <typename Pixel>
void draw_page(const GraphicsPage& page, const std::array<Pixel, 16>& colours, std::uint8_t* pixels,
               int pitch) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    Pixel* line = pixel_row<Pixel>(pixels, pitch, y);
    const std::uint8_t* source = &page[static_cast<std::size_t>(y * SCREEN_WIDTH)];
    for (int x = 0; x < SCREEN_WIDTH; ++x) line[x] = colours[source[x] & 15u];
  }
}

template <typename Pixel>
void draw_graphics_page(const Screen& screen, const Keyboard& keyboard, bool cursor,
                        const std::array<Pixel, 16>& colours, std::uint8_t* pixels, int pitch) {
  draw_page(screen.shown(), colours, pixels, pitch);
  // The typing cursor: an underscore over the picture only, never in the page.
  const TextCursor cell = keyboard.line_cursor;
  if (cursor && cell.row >= 1 && cell.row <= TEXT_ROWS && cell.column >= 1 &&
      cell.column <= GRAPHICS_TEXT_COLUMNS) {
    const Pixel colour = colours[static_cast<std::size_t>(screen.text_colour & 15)];
    Pixel* line = pixel_row<Pixel>(pixels, pitch, (cell.row - 1) * 8 + 7);
    std::fill_n(line + (cell.column - 1) * 8, 8, colour);
  }
}

template <typename Pixel>
void draw_text_screen(const TextPage& text, const std::array<Pixel, 16>& colours,
                      std::uint8_t* pixels, int pitch) {
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const TextCell cell = text[static_cast<std::size_t>(row * TEXT_COLUMNS + column)];
      const Pixel ink = colours[static_cast<std::size_t>(cell.attribute & 15)];
      const Pixel paper = colours[static_cast<std::size_t>((cell.attribute >> 4) & 7)];
      const auto& glyph = CP437_FONT[cell.character];
      for (int y = 0; y < 8; ++y) {
        Pixel* line = pixel_row<Pixel>(pixels, pitch, row * 8 + y) + column * 8;
        const unsigned bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80u >> x)) ? ink : paper;
      }
    }
  }
}

template <typename Pixel>
void draw_shown(const Screen& screen, const Keyboard& keyboard, bool cursor,
                const std::array<Pixel, 16>& colours, std::uint8_t* pixels, int pitch) {
  if (screen.mode == ScreenMode::TEXT_80X25) {
    draw_text_screen(screen.text, colours, pixels, pitch);
  } else {
    draw_graphics_page(screen, keyboard, cursor, colours, pixels, pitch);
  }
}

inline constexpr std::array<std::uint8_t, 16> COLOUR_NUMBERS = {0, 1, 2,  3,  4,  5,  6,  7,
                                                                8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace shown_picture_detail

// The 16 colours, packed, that the colour numbers of the shown picture stand for: the graphics
// page's through its palette, the text screen's standard ones, both as the bright letters show
// them.
template <typename Pack>
std::array<std::uint32_t, 16> shown_colours(const Screen& screen, bool bright, Pack pack) {
  if (screen.mode == ScreenMode::TEXT_80X25) {
    return shown_picture_detail::packed_standard_colours(bright, pack);
  }
  return shown_picture_detail::packed_palette(screen.palette, bright, pack);
}

// Draws what the screen shows into shown_picture_width x SHOWN_PICTURE_HEIGHT pixels whose rows
// lie `pitch` bytes apart; `cursor` shows the typing cursor of a line input in its on phase,
// `bright` the bright letters.
template <typename Pack>
void draw_shown_picture(const Screen& screen, const Keyboard& keyboard, bool cursor, bool bright,
                        std::uint8_t* pixels, int pitch, Pack pack) {
  shown_picture_detail::draw_shown(screen, keyboard, cursor, shown_colours(screen, bright, pack),
                                   pixels, pitch);
}

// The same picture as colour numbers, one byte a pixel, rows `pitch` bytes apart: pixel by pixel
// the number whose colour of shown_colours draw_shown_picture puts there. A quarter of the
// memory, for a display that turns numbers into colours as it copies them out.
inline void draw_shown_colour_numbers(const Screen& screen, const Keyboard& keyboard, bool cursor,
                                      std::uint8_t* numbers, int pitch) {
  shown_picture_detail::draw_shown(screen, keyboard, cursor, shown_picture_detail::COLOUR_NUMBERS,
                                   numbers, pitch);
}

// The same pictures as RGB bytes, 3 a pixel, rows top to bottom, for picture files: a graphics
// page (any of them, shown or not) as 320 x 200 pixels through the palette, and the text screen
// as 640 x 200 pixels. The typing cursor is not in them.
std::vector<std::uint8_t> page_rgb(const GraphicsPage& page,
                                   const std::array<std::uint8_t, 16>& palette,
                                   bool bright = false);
std::vector<std::uint8_t> text_rgb(const TextPage& text, bool bright = false);

// How often a display shows a changed screen at most, and how long the typing cursor of a line
// input stays in each of its two phases.
constexpr int FRAME_MS = 16;
constexpr int CURSOR_BLINK_MS = 266;

// Whether the typing cursor is in its on phase at `milliseconds` of the display's clock.
inline bool cursor_phase_at(const Keyboard& keyboard, std::uint64_t milliseconds) {
  return keyboard.line_input_active && (milliseconds / CURSOR_BLINK_MS) % 2 == 0;
}
// How long from `milliseconds` until the cursor's next change of phase.
inline int milliseconds_to_next_blink(std::uint64_t milliseconds) {
  return CURSOR_BLINK_MS - static_cast<int>(milliseconds % CURSOR_BLINK_MS);
}

// What a display last showed, to tell whether it must draw the picture again.
class ShownScreen {
 public:
  // The mode or the visible page is not the one shown.
  bool page_switched(const Screen& screen) const {
    return screen.mode != mode_ || screen.visible_page != page_;
  }
  // The screen's content differs from what was shown.
  bool changed(const Screen& screen) const {
    return page_switched(screen) || screen.revision != revision_;
  }
  bool needs_drawing(const Screen& screen, bool cursor) const {
    return changed(screen) || cursor != cursor_;
  }
  bool cursor() const { return cursor_; }
  void record(const Screen& screen, bool cursor) {
    revision_ = screen.revision;
    mode_ = screen.mode;
    page_ = screen.visible_page;
    cursor_ = cursor;
  }

 private:
  std::uint64_t revision_ = ~std::uint64_t{0};
  ScreenMode mode_ = ScreenMode::TEXT_80X25;
  int page_ = -1;
  bool cursor_ = false;
};

}  // namespace toly
