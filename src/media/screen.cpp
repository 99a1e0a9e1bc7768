/*
 * Keeps the state of the emulated display and changes it for mode, colour, cursor and text
 * commands. Text mode stores character cells with attributes, while graphics mode draws glyphs as
 * pixels into the written page, so most operations branch on the mode. Commands check their
 * arguments before changing anything, and those that alter the picture finish with touch. Printing
 * runs through put_character and new_line, which share the cursor, counted from 1, and scroll the
 * text window when it is full.
 */
#include "media/screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "media/errors.hpp"
#include "media/font.hpp"

namespace toly {
namespace {

constexpr std::array<Rgb, 16> STANDARD_COLOURS = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Colour number n shows display code n for 0..7 and n + 8 (intensity bit 4) for 8..15.
constexpr uint8_t display_code_of(int colour_number) {
  return static_cast<uint8_t>(colour_number < 8 ? colour_number : colour_number + 8);
}

void require(bool condition) {
  if (!condition) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
}

void reset_palette(Screen& screen) {
  for (int n = 0; n < 16; ++n) screen.palette[static_cast<std::size_t>(n)] = display_code_of(n);
}

TextCell blank_cell(uint8_t attribute) {
  return TextCell{' ', attribute};
}

// Moves the window up one text row, which is 8 pixel rows in graphics mode, and blanks its last
// row. Rows below TEXT_WINDOW_ROWS are left alone. The copy overlaps itself but runs forwards to a
// lower address, so no row is overwritten before it is read.
void scroll_text_window(Screen& screen) {
  if (screen.mode == ScreenMode::TEXT_80X25) {
    auto& cells = screen.text;
    std::copy(cells.begin() + TEXT_COLUMNS, cells.begin() + TEXT_WINDOW_ROWS * TEXT_COLUMNS,
              cells.begin());
    std::fill(cells.begin() + (TEXT_WINDOW_ROWS - 1) * TEXT_COLUMNS,
              cells.begin() + TEXT_WINDOW_ROWS * TEXT_COLUMNS, blank_cell(text_attribute(screen)));
  } else {
    auto& page = screen.written();
    std::copy(page.begin() + 8 * SCREEN_WIDTH, page.begin() + 8 * TEXT_WINDOW_ROWS * SCREEN_WIDTH,
              page.begin());
    std::fill(page.begin() + 8 * (TEXT_WINDOW_ROWS - 1) * SCREEN_WIDTH,
              page.begin() + 8 * TEXT_WINDOW_ROWS * SCREEN_WIDTH, uint8_t{0});
  }
}

// Column 1 of the next row; at the bottom of the text window the window scrolls instead.
void new_line(Screen& screen) {
  screen.cursor.column = 1;
  // The cursor can stand below the window once the soft keys are hidden; a new line from there
  // scrolls the window and brings the cursor back to its last row.
  if (screen.cursor.row >= TEXT_WINDOW_ROWS) {
    scroll_text_window(screen);
    screen.cursor.row = TEXT_WINDOW_ROWS;
  } else {
    ++screen.cursor.row;
  }
}

// Writes at the cursor without moving it. The column must be within the row, which print_text
// ensures by wrapping first.
void put_character(Screen& screen, uint8_t character) {
  const int row = screen.cursor.row - 1;
  const int column = screen.cursor.column - 1;
  if (screen.mode == ScreenMode::TEXT_80X25) {
    screen.text[static_cast<std::size_t>(row * TEXT_COLUMNS + column)] =
        TextCell{character, text_attribute(screen)};
    return;
  }
  const auto& glyph = CP437_FONT[character];
  auto& page = screen.written();
  for (int y = 0; y < 8; ++y) {
    uint8_t* line = &page[static_cast<std::size_t>((row * 8 + y) * SCREEN_WIDTH + column * 8)];
    const uint8_t bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < 8; ++x) {
      // The highest bit is the leftmost pixel. Clear bits write 0, so a glyph replaces what was in
      // its 8 x 8 cell instead of being laid over it.
      line[x] = (bits & (0x80 >> x)) ? static_cast<uint8_t>(screen.text_colour) : uint8_t{0};
    }
  }
}

}  // namespace

Rgb standard_colour(int colour_number) {
  return STANDARD_COLOURS[static_cast<std::size_t>(colour_number & 15)];
}

Rgb display_colour(uint8_t code) {
  // Undoes display_code_of: code 20 has bit 4 set and low bits 4, giving colour 12. The other bits
  // are ignored.
  const int number = (code & 7) + ((code & 16) ? 8 : 0);
  return STANDARD_COLOURS[static_cast<std::size_t>(number)];
}

// calloc hands out zeroed memory, so the pages start blank without being written; the destructor
// must release them with free.
GraphicsPages::GraphicsPages()
    : pages_(static_cast<GraphicsPage*>(std::calloc(PAGE_COUNT, sizeof(GraphicsPage)))) {
  if (!pages_) throw std::bad_alloc();
}

// Delegating first gives the copy its own allocation, which the assignment then fills; two objects
// never share pages.
GraphicsPages::GraphicsPages(const GraphicsPages& other) : GraphicsPages() {
  *this = other;
}

GraphicsPages& GraphicsPages::operator=(const GraphicsPages& other) {
  if (this != &other) std::copy(other.begin(), other.end(), begin());
  return *this;
}

GraphicsPages::~GraphicsPages() {
  std::free(pages_);
}

Screen::Screen() {
  reset_palette(*this);
  text.fill(blank_cell(TEXT_DEFAULT_ATTRIBUTE));
  // A new Screen starts with colour 7, whereas set_screen_mode switches to 15.
  foreground = 7;
  text_colour = 7;
}

uint8_t text_attribute(const Screen& screen) {
  // The foreground takes the low four bits and the background the three above. Foreground 20 on
  // background 1 gives 16 + 4, and the top bit for foregrounds from 16 up makes it 148.
  int attribute = (screen.background % 8) * 16 + (screen.foreground % 16);
  if (screen.foreground >= 16) attribute += 128;
  return static_cast<uint8_t>(attribute);
}

void set_screen_mode(Screen& screen, ScreenMode mode, int active_page, int visible_page) {
  require(active_page >= 0 && active_page < PAGE_COUNT);
  require(visible_page >= 0 && visible_page < PAGE_COUNT);
  if (mode == ScreenMode::TEXT_80X25) require(active_page == 0 && visible_page == 0);
  // Asking for the state already in force changes nothing, so colours, palette and picture
  // survive.
  if (mode == screen.mode && active_page == screen.active_page &&
      visible_page == screen.visible_page) {
    return;
  }
  // Contents, cursor and Pen are reset on a change of mode alone. Switching pages within a mode
  // keeps them but still resets the colours and the palette below.
  if (mode != screen.mode) {
    // A page never drawn on is still blank, and looking at it costs no memory; writing would.
    for (auto& page : screen.pages) {
      if (std::any_of(page.begin(), page.end(), [](uint8_t value) { return value != 0; })) {
        page.fill(0);
      }
    }
    screen.text.fill(blank_cell(TEXT_DEFAULT_ATTRIBUTE));
    screen.cursor = TextCursor{};
    screen.pen = Pen{};
    screen.draw_state = DrawState{};
  }
  screen.mode = mode;
  screen.active_page = active_page;
  screen.visible_page = visible_page;
  screen.foreground = 15;
  screen.text_colour = 15;
  screen.drawing_colour = 15;
  screen.background = 0;
  reset_palette(screen);
  screen.touch();
}

void set_colour(Screen& screen, int foreground) {
  // Text mode takes foregrounds up to 31, because text_attribute turns 16 and above into the top
  // attribute bit.
  const int limit = screen.mode == ScreenMode::TEXT_80X25 ? 31 : 15;
  require(foreground >= 0 && foreground <= limit);
  screen.foreground = foreground;
  if (screen.mode == ScreenMode::GRAPHICS_320X200)
    screen.text_colour = foreground;
  else
    screen.text_colour = foreground % 16;
}

void set_colour(Screen& screen, int foreground, int background) {
  // Both colours are checked before either is stored, so a bad one leaves the Screen as it was.
  require(background >= 0 && background <= 15);
  set_colour(screen, foreground);
  screen.background = background;
  if (screen.mode == ScreenMode::GRAPHICS_320X200) {
    // Pixels of colour 0 take on the new background through the palette; no pixel is rewritten.
    screen.palette[0] = display_code_of(background);
    screen.touch();
  }
}

void clear_screen(Screen& screen) {
  if (screen.mode == ScreenMode::TEXT_80X25) {
    // The rows below the text window keep their contents in text mode, while graphics mode clears
    // the written page in full.
    std::fill(screen.text.begin(), screen.text.begin() + TEXT_WINDOW_ROWS * TEXT_COLUMNS,
              blank_cell(text_attribute(screen)));
    screen.cursor = TextCursor{};
  } else {
    screen.written().fill(0);
    screen.cursor = TextCursor{};
    screen.drawing_colour = screen.foreground;
    screen.pen = Pen{};
    screen.draw_state = DrawState{};
  }
  screen.touch();
}

void hide_soft_keys(Screen& screen) {
  // The bottom row is blanked when the keys were showing; otherwise it may hold the game's own
  // text and is kept.
  if (screen.soft_keys_shown) {
    if (screen.mode == ScreenMode::TEXT_80X25) {
      std::fill(screen.text.begin() + (TEXT_ROWS - 1) * TEXT_COLUMNS, screen.text.end(),
                blank_cell(TEXT_DEFAULT_ATTRIBUTE));
    } else {
      std::fill(screen.written().begin() + (TEXT_ROWS - 1) * 8 * SCREEN_WIDTH,
                screen.written().end(), uint8_t{0});
    }
    screen.touch();
  }
  screen.soft_keys_shown = false;
}

void set_soft_key_text(Screen& screen, int key_number, std::string_view text) {
  require(key_number >= 1 && key_number <= SOFT_KEY_COUNT);
  // Longer text is cut to SOFT_KEY_TEXT_LIMIT characters without an error.
  screen.soft_key_text[static_cast<std::size_t>(key_number - 1)] =
      std::string(text.substr(0, SOFT_KEY_TEXT_LIMIT));
}

void move_text_cursor(Screen& screen, int row, int column) {
  // The bottom row is open to the cursor only while the soft keys are hidden.
  const int last_row = screen.soft_keys_shown ? TEXT_WINDOW_ROWS : TEXT_ROWS;
  require(row >= 1 && row <= last_row);
  require(column >= 1 && column <= screen.text_columns());
  screen.cursor = TextCursor{row, column};
}

void print_text(Screen& screen, std::string_view text, bool end_line) {
  for (const char raw : text) {
    // Wrapping waits for the next character, so text that exactly fills a row leaves the cursor
    // one column past it. Ending the line then moves down one row, not two, and a full bottom row
    // does not scroll early.
    if (screen.cursor.column > screen.text_columns()) new_line(screen);
    put_character(screen, static_cast<uint8_t>(raw));
    ++screen.cursor.column;
  }
  if (end_line) new_line(screen);
  screen.touch();
}

}  // namespace toly
