// toly-art-sheet DIR: draws every piece of artwork on its own freshly cleared graphics page and
// writes, per item, the raw page (64,000 bytes, one colour number per pixel, rows top to bottom)
// and a PNG, plus DIR/sheet.png with all of them side by side, for reviewing the artwork.
//
//   capital-NN, small-NN   "BM160,100", the letter strip, "BM160,100", the glyph NN (01..26)
//   picture-NN             captions hidden, "BM110,50", the picture NN
//   question               "BM110,50", the question-mark sign
//   strip-letter, strip-medium, strip-wide   "BM160,100", the strip
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/captions.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/screen.hpp"
#include "platform/common/png_writer.hpp"

namespace {

using toly::Screen;

// Every item is drawn on a Screen of its own, prepared the same way, so nothing carries over from
// one drawing to the next. All items are drawn first and kept in memory, because their pages are
// used twice: once for the files of each item and again for the sheet. The name becomes the stem
// of the file names, and the order of the list is the order on the sheet. The first failed write
// ends the program with status 2 and leaves the files already written in place.
struct Item {
  std::string name;
  std::unique_ptr<Screen> screen;
};

// Prepares the page before calling `draw`, so the callbacks only need to set a position and draw.
// The caller owns the screen returned.
std::unique_ptr<Screen> draw_item(const std::function<void(Screen&)>& draw) {
  auto screen = std::make_unique<Screen>();
  toly::set_screen_mode(*screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
  toly::set_colour(*screen, 15);
  toly::clear_screen(*screen);
  draw(*screen);
  return screen;
}

std::string two_digits(int number) {
  // Room for two digits and the closing zero; snprintf would cut a longer number short rather than
  // overrun.
  char text[3];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

// Gives 82 items: three runs of 26, the question mark and three strips.
std::vector<Item> draw_all_items() {
  std::vector<Item> items;
  for (int letter = 1; letter <= 26; ++letter) {
    items.push_back({"capital-" + two_digits(letter), draw_item([letter](Screen& screen) {
                       toly::run_draw_script(screen, "BM160,100");
                       toly::draw_letter_strip(screen);
                       // Moves back to the starting point, so the glyph's place does not depend on
                       // where the strip left the drawing position.
                       toly::run_draw_script(screen, "BM160,100");
                       toly::draw_capital_glyph(screen, letter);
                     })});
  }
  for (int letter = 1; letter <= 26; ++letter) {
    items.push_back({"small-" + two_digits(letter), draw_item([letter](Screen& screen) {
                       toly::run_draw_script(screen, "BM160,100");
                       toly::draw_letter_strip(screen);
                       toly::run_draw_script(screen, "BM160,100");
                       toly::draw_small_glyph(screen, letter);
                     })});
  }
  for (int letter = 1; letter <= 26; ++letter) {
    items.push_back({"picture-" + two_digits(letter), draw_item([letter](Screen& screen) {
                       const toly::CaptionControl hidden{1, 1, 1};
                       toly::run_draw_script(screen, "BM110,50");
                       toly::draw_picture(screen, hidden, letter);
                     })});
  }
  items.push_back({"question", draw_item([](Screen& screen) {
                     toly::run_draw_script(screen, "BM110,50");
                     toly::draw_question_mark(screen);
                   })});
  // The strip functions share one signature, so a table of pointers lets a single loop draw them.
  const std::pair<const char*, void (*)(Screen&)> strips[] = {
      {"strip-letter", toly::draw_letter_strip},
      {"strip-medium", toly::draw_medium_strip},
      {"strip-wide", toly::draw_wide_strip},
  };
  for (const auto& named_strip : strips) {
    const auto strip = named_strip.second;
    items.push_back({named_strip.first, draw_item([strip](Screen& screen) {
                       toly::run_draw_script(screen, "BM160,100");
                       strip(screen);
                     })});
  }
  return items;
}

bool write_raw(const std::filesystem::path& path, const toly::GraphicsPage& page) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
  // A file that could not be opened leaves the stream in a failed state, so this reports that as
  // well as a failed write.
  return static_cast<bool>(file);
}

// All pages in a grid, COLUMNS wide, on a dark grey ground.
bool write_contact_sheet(const std::filesystem::path& path, const std::vector<Item>& items) {
  constexpr int COLUMNS = 8;
  constexpr int GUTTER = 4;
  // Rounds up so that a part-filled last row still gets its place: 82 items need 11 rows.
  const int rows = (static_cast<int>(items.size()) + COLUMNS - 1) / COLUMNS;
  // There is one gutter more than there are columns, as the sheet has a border on both sides: 8 *
  // 320 + 9 * 4 = 2596 pixels.
  const int width = COLUMNS * toly::SCREEN_WIDTH + (COLUMNS + 1) * GUTTER;
  const int height = rows * toly::SCREEN_HEIGHT + (rows + 1) * GUTTER;
  // The grey fills every byte first; it stays visible in the gutters and in the unused cells of
  // the last row.
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 3, 85);
  for (std::size_t n = 0; n < items.size(); ++n) {
    const Screen& screen = *items[n].screen;
    const std::vector<std::uint8_t> rgb = toly::page_rgb(screen.written(), screen.palette);
    // Item 9 falls in column 1 of row 1, so its page starts at left 4 + 324 = 328 and top 4 + 204
    // = 208.
    const int left = GUTTER + static_cast<int>(n % COLUMNS) * (toly::SCREEN_WIDTH + GUTTER);
    const int top = GUTTER + static_cast<int>(n / COLUMNS) * (toly::SCREEN_HEIGHT + GUTTER);
    // Copied a row at a time, because a row of the sheet is longer than a row of the page.
    for (int y = 0; y < toly::SCREEN_HEIGHT; ++y) {
      const auto from = rgb.begin() + static_cast<std::ptrdiff_t>(y) * toly::SCREEN_WIDTH * 3;
      const auto to = sheet.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left) * 3;
      std::copy(from, from + toly::SCREEN_WIDTH * 3, to);
    }
  }
  return toly::write_rgb_png(path.string(), width, height, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toly-art-sheet DIR\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  // The error code keeps a failure from throwing; the directory test below decides whether to go
  // on.
  std::filesystem::create_directories(directory, error);
  // Returns the exit status, so that a caller can report and leave main in one statement.
  const auto fail = [&](const std::filesystem::path& path) {
    std::fprintf(stderr, "toly-art-sheet: cannot write %s\n", path.string().c_str());
    return 2;
  };
  if (!std::filesystem::is_directory(directory)) return fail(directory);

  const std::vector<Item> items = draw_all_items();
  for (const Item& item : items) {
    const Screen& screen = *item.screen;
    const auto raw = directory / (item.name + ".raw");
    if (!write_raw(raw, screen.written())) return fail(raw);
    const auto png = directory / (item.name + ".png");
    // The PNG holds the colours as the item's palette shows them, while the raw file keeps the
    // colour numbers.
    if (!toly::write_rgb_png(png.string(), toly::SCREEN_WIDTH, toly::SCREEN_HEIGHT,
                             toly::page_rgb(screen.written(), screen.palette))) {
      return fail(png);
    }
  }
  const auto sheet = directory / "sheet.png";
  if (!write_contact_sheet(sheet, items)) return fail(sheet);
  return 0;
}
