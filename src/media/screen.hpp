// The one Screen of the program: text mode (80 x 25 cells of character and attribute) and the
// 320 x 200 16-colour graphics mode with eight pages, plus the drawing state every service
// shares: written and shown page, colours, palette, text cursor, soft keys, Pen, scale and angle.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace toly {

enum class ScreenMode { TEXT_80X25, GRAPHICS_320X200 };

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int PAGE_COUNT = 8;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr int GRAPHICS_TEXT_COLUMNS = 40;
constexpr int TEXT_WINDOW_ROWS = 24;  // printing wraps and scrolls within rows 1..24
constexpr int SOFT_KEY_COUNT = 10;
constexpr std::size_t SOFT_KEY_TEXT_LIMIT = 15;
constexpr std::uint8_t TEXT_DEFAULT_ATTRIBUTE = 7;  // light grey on black

// The graphics cursor: the last point referenced. 16-bit, and it may lie off the screen.
struct Pen {
  int16_t x = 160;
  int16_t y = 100;
  bool operator==(const Pen&) const = default;
};

// Where the next printed character goes; both 1-based.
struct TextCursor {
  int row = 1;
  int column = 1;
  bool operator==(const TextCursor&) const = default;
};

// Scale and angle of the drawing-command language; reset by clearing and by a mode change.
struct DrawState {
  int scale = 0;  // 0 = none set
  int angle = 0;  // degrees
};

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = TEXT_DEFAULT_ATTRIBUTE;
  bool operator==(const TextCell&) const = default;
};

using GraphicsPage = std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;
using TextPage = std::array<TextCell, TEXT_COLUMNS * TEXT_ROWS>;

// The eight graphics pages, in memory the system hands out already zeroed, so that the pages the
// program never draws on (most of them) take no room: none of it is written before it is drawn.
class GraphicsPages {
 public:
  GraphicsPages();
  GraphicsPages(const GraphicsPages& other);
  GraphicsPages& operator=(const GraphicsPages& other);
  GraphicsPages(GraphicsPages&&) = delete;
  GraphicsPages& operator=(GraphicsPages&&) = delete;
  ~GraphicsPages();

  GraphicsPage& operator[](std::size_t index) { return pages_[index]; }
  const GraphicsPage& operator[](std::size_t index) const { return pages_[index]; }
  GraphicsPage* begin() { return pages_; }
  GraphicsPage* end() { return pages_ + PAGE_COUNT; }
  const GraphicsPage* begin() const { return pages_; }
  const GraphicsPage* end() const { return pages_ + PAGE_COUNT; }
  static constexpr std::size_t size() { return PAGE_COUNT; }
  bool operator==(const GraphicsPages& other) const {
    return std::equal(begin(), end(), other.begin());
  }

 private:
  GraphicsPage* pages_;
};

struct Rgb {
  uint8_t red, green, blue;
};

// The displayed colour of each 6-bit display colour code (low bits blue, green, red; bit 4 the
// intensity), restricted to the codes the 16-colour palette uses.
Rgb display_colour(uint8_t code);
// The standard colour of colour number 0..15 (and of text colours).
Rgb standard_colour(int colour_number);

struct Screen {
  Screen();

  ScreenMode mode = ScreenMode::TEXT_80X25;
  int active_page = 0;
  int visible_page = 0;
  GraphicsPages pages;
  TextPage text{};
  int foreground = 7;
  int background = 0;
  int text_colour = 15;
  int drawing_colour = 15;
  std::array<uint8_t, 16> palette{};  // display colour codes
  TextCursor cursor;
  bool soft_keys_shown = false;
  std::array<std::string, SOFT_KEY_COUNT> soft_key_text;
  Pen pen;
  DrawState draw_state;
  // Counts every change to what is shown, so a display backend knows when to present again.
  uint64_t revision = 0;

  GraphicsPage& written() { return pages[static_cast<std::size_t>(active_page)]; }
  const GraphicsPage& written() const { return pages[static_cast<std::size_t>(active_page)]; }
  const GraphicsPage& shown() const { return pages[static_cast<std::size_t>(visible_page)]; }

  static bool inside(int x, int y) {
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
  }
  // Pixel access on the written page; points outside the screen are clipped.
  void set_pixel(int x, int y, int colour) {
    if (inside(x, y))
      written()[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = static_cast<uint8_t>(colour);
  }
  int pixel(int x, int y) const {
    return inside(x, y) ? written()[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] : 0;
  }
  int text_columns() const {
    return mode == ScreenMode::TEXT_80X25 ? TEXT_COLUMNS : GRAPHICS_TEXT_COLUMNS;
  }
  void touch() { ++revision; }
};

void set_screen_mode(Screen& screen, ScreenMode mode, int active_page = 0, int visible_page = 0);
void set_colour(Screen& screen, int foreground);
void set_colour(Screen& screen, int foreground, int background);
void clear_screen(Screen& screen);
void hide_soft_keys(Screen& screen);
void set_soft_key_text(Screen& screen, int key_number, std::string_view text);
void move_text_cursor(Screen& screen, int row, int column);
void print_text(Screen& screen, std::string_view text, bool end_line);

// The text attribute that later characters get in the text mode.
uint8_t text_attribute(const Screen& screen);

}  // namespace toly
