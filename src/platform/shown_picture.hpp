// The picture a display shows of the screen, for the window, the browser and the headless
// driver's pictures alike: the visible graphics page through the palette, with the typing cursor
// over it, or the 80 x 25 text screen in the font. Pixels are 32 bits; each display packs a
// colour in its own channel order. Also what a display keeps to know when to draw again. With
// bright letters the dark colours are shown through their light partners; the pages and their
// colour numbers stay as the game drew them.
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

inline std::uint32_t* pixel_row(std::uint8_t* pixels, int pitch, int y) {
  return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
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

inline void draw_page(const GraphicsPage& page, const std::array<std::uint32_t, 16>& colours,
                      std::uint8_t* pixels, int pitch) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    std::uint32_t* line = pixel_row(pixels, pitch, y);
    const std::uint8_t* source = &page[static_cast<std::size_t>(y * SCREEN_WIDTH)];
    for (int x = 0; x < SCREEN_WIDTH; ++x) line[x] = colours[source[x] & 15];
  }
}

template <typename Pack>
void draw_graphics_page(const Screen& screen, const Keyboard& keyboard, bool cursor, bool bright,
                        std::uint8_t* pixels, int pitch, Pack pack) {
  const std::array<std::uint32_t, 16> colours = packed_palette(screen.palette, bright, pack);
  draw_page(screen.shown(), colours, pixels, pitch);
  // The typing cursor: an underscore over the picture only, never in the page.
  const TextCursor cell = keyboard.line_cursor;
  if (cursor && cell.row >= 1 && cell.row <= TEXT_ROWS && cell.column >= 1 &&
      cell.column <= GRAPHICS_TEXT_COLUMNS) {
    const std::uint32_t colour = colours[static_cast<std::size_t>(screen.text_colour & 15)];
    std::uint32_t* line = pixel_row(pixels, pitch, (cell.row - 1) * 8 + 7);
    std::fill_n(line + (cell.column - 1) * 8, 8, colour);
  }
}

template <typename Pack>
void draw_text_screen(const TextPage& text, bool bright, std::uint8_t* pixels, int pitch,
                      Pack pack) {
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const TextCell cell = text[static_cast<std::size_t>(row * TEXT_COLUMNS + column)];
      const std::uint32_t ink = pack(shown_colour(standard_colour(cell.attribute & 15), bright));
      const std::uint32_t paper =
          pack(shown_colour(standard_colour((cell.attribute >> 4) & 7), bright));
      const auto& glyph = CP437_FONT[cell.character];
      for (int y = 0; y < 8; ++y) {
        std::uint32_t* line = pixel_row(pixels, pitch, row * 8 + y) + column * 8;
        const unsigned bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80u >> x)) ? ink : paper;
      }
    }
  }
}

}  // namespace shown_picture_detail

// Draws what the screen shows into shown_picture_width x SHOWN_PICTURE_HEIGHT pixels whose rows
// lie `pitch` bytes apart; `cursor` shows the typing cursor of a line input in its on phase,
// `bright` the bright letters.
template <typename Pack>
void draw_shown_picture(const Screen& screen, const Keyboard& keyboard, bool cursor, bool bright,
                        std::uint8_t* pixels, int pitch, Pack pack) {
  if (screen.mode == ScreenMode::TEXT_80X25) {
    shown_picture_detail::draw_text_screen(screen.text, bright, pixels, pitch, pack);
  } else {
    shown_picture_detail::draw_graphics_page(screen, keyboard, cursor, bright, pixels, pitch, pack);
  }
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
