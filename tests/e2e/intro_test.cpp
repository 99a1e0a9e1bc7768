// The intro screens, as the child's parent sees them: the banner, the instructions and the
// "...... Working ......" notice, cell for cell and pixel for pixel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "media/font.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using testing::HeadlessRun;

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

// An 80 x 25 text screen of (character, attribute) cells.
struct TextScreen {
  // Cells run row by row, the character at an even index and its attribute right after it, so the
  // array holds 80 * 25 * 2 = 4000 bytes, the size expect_screen demands of a dump.
  std::array<unsigned char, COLUMNS * ROWS * 2> cells{};
  TextScreen(unsigned char blank_attribute) {
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
      cells[static_cast<std::size_t>(2 * i)] = ' ';
      cells[static_cast<std::size_t>(2 * i + 1)] = blank_attribute;
    }
  }
  // Row and column count from 1: row 2, column 10 is cell 89, bytes 178 and 179. A later put
  // replaces both the character and the attribute of an earlier one.
  void put(int row, int column, const std::string& text, unsigned char attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t cell = static_cast<std::size_t>((row - 1) * COLUMNS + column - 1) + i;
      cells[2 * cell] = static_cast<unsigned char>(text[i]);
      cells[2 * cell + 1] = attribute;
    }
  }
  void blank_row(int row, int width, unsigned char attribute) {
    put(row, 1, std::string(width, ' '), attribute);
  }
};

// Taking an unsigned char lets font codes above 127, such as 205, be passed as plain numbers. The
// count must not be negative, as the cast would turn it into a huge size.
std::string repeated(unsigned char c, int n) {
  return std::string(static_cast<std::size_t>(n), static_cast<char>(c));
}

// The size check returns before the loop can index past the shorter side. Inside the loop EXPECT
// is used, so one run reports each wrong cell, by the same 1-based row and column that put takes.
void expect_screen(const std::vector<unsigned char>& dump, const TextScreen& expected) {
  ASSERT_EQ(dump.size(), expected.cells.size());
  for (std::size_t i = 0; i < dump.size(); i += 2) {
    const int row = static_cast<int>(i / 2) / COLUMNS + 1;
    const int column = static_cast<int>(i / 2) % COLUMNS + 1;
    EXPECT_EQ(dump[i], expected.cells[i]) << "character at row " << row << ", column " << column;
    EXPECT_EQ(dump[i + 1], expected.cells[i + 1])
        << "attribute at row " << row << ", column " << column;
  }
}

TEST(IntroTest, BannerInstructionsAndNoticeAreShownAsDesigned) {
  HeadlessRun run("intro");
  const int status = run.run(
      "idle\ndump banner.raw\nkey enter\nidle\ndump instructions.raw\nkey enter\nwait 1500\n"
      "dump notice.raw 0\nshot notice.png\n");
  EXPECT_EQ(status, 3) << run.read("stderr.txt");  // the script ends while the game waits

  // The banner: light grey frame rows, the green requirement, the magenta prompt.
  TextScreen banner(7);
  // One corner, 76 bars and one corner make 78 cells, which puts the right corner above the side
  // bars at column 78.
  banner.put(1, 1, "\xC9" + repeated(205, 76) + "\xBB", 7);
  for (int row = 2; row <= 4; ++row) {
    banner.put(row, 1, "\xBA", 7);
    banner.put(row, 3, "\xB0\xB0", 7);
    banner.put(row, 75, "\xB0\xB0", 7);
    banner.put(row, 78, "\xBA", 7);
  }
  banner.put(2, 10, "10/27/90", 7);
  banner.put(2, 35, repeated(247, 11), 7);
  banner.put(2, 57, "Version 1.0", 7);
  banner.put(3, 34, repeated(247, 2), 7);
  banner.put(3, 38, "TOL'Y", 7);
  banner.put(3, 45, repeated(247, 2), 7);
  banner.put(4, 33, repeated(247, 15), 7);
  banner.put(5, 1, "\xC8" + repeated(205, 76) + "\xBC", 7);
  banner.put(7, 12, "This program REQUIRES AN EGA ADAPTER OR BETTER.", 2);
  // These spaces look like the blank background but carry attribute 2, and expect_screen compares
  // attributes too, so they have to be set.
  for (int row = 9; row <= 11; ++row) banner.put(row, 1, "    ", 2);
  banner.put(12, 27, "PRESS ENTER TO CONTINUE", 5);
  banner.put(12, 1, std::string(26, ' '), 5);
  banner.put(7, 1, std::string(11, ' '), 2);
  expect_screen(run.bytes("banner.raw"), banner);

  // The instructions, on a window cleared in the banner's last colour (magenta, 5).
  TextScreen instructions(5);
  instructions.blank_row(25, COLUMNS, 7);  // clearing leaves the soft-key row alone
  instructions.put(1, 1, std::string(27, ' ') + "\xC9" + repeated(205, 18) + "\xBB", 14);
  instructions.put(2, 1, std::string(27, ' ') + "\xBA   INSTRUCTIONS   \xBA", 14);
  instructions.put(3, 1, std::string(27, ' ') + "\xC8" + repeated(205, 18) + "\xBC", 14);
  const char* lines[] = {
      "    To move box cursor around the screen you depress the space bar and",
      "    press enter when the desired selection is indicated.",
      "",
      "    Pressing the escape key will return you to the menu screen",
      "    from all selections.",
      "",
      "    Pressing escape at the menu screen will present a screen asking",
      "    if you wish to exit or continue . Press Y OR N in response",
      "    and press  ENTER.",
      "",
      "",
      "    Good Luck ............",
  };
  int row = 5;
  // An empty line puts nothing but still advances the row, which leaves that row in the cleared
  // attribute 5. The twelve lines fill rows 5 to 16.
  for (const char* line : lines) instructions.put(row++, 1, line, 3);
  instructions.put(19, 1, std::string(27, ' ') + "PRESS ENTER TO CONTINUE", 14);
  expect_screen(run.bytes("instructions.raw"), instructions);

  // The notice on page 0: light red glyphs at row 12, column 10, on black.
  const std::vector<unsigned char> notice = run.bytes("notice.raw");
  ASSERT_EQ(notice.size(), 64000u);
  const std::string text = "...... Working ......";
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      int expected = 0;
      // Pixels map to 1-based cells of 8 x 8: the 21 characters cover x 72 to 239 and y 88 to 95,
      // and every pixel outside must be 0.
      const int cell_row = y / 8 + 1;
      const int cell_column = x / 8 + 1;
      if (cell_row == 12 && cell_column >= 10 && cell_column < 10 + static_cast<int>(text.size())) {
        const auto& glyph = CP437_FONT[static_cast<unsigned char>(
            text[static_cast<std::size_t>(cell_column - 10)])];
        // Each glyph byte is one pixel row with its top bit leftmost: x % 8 of 0 tests 0x80, and 7
        // tests 0x01.
        expected = (glyph[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8))) ? 12 : 0;
      }
      // ASSERT stops at the first wrong pixel, where EXPECT could print up to 64000 failures.
      ASSERT_EQ(notice[static_cast<std::size_t>(y * 320 + x)], expected) << x << "," << y;
    }
  }
}

TEST(IntroTest, KeysTypedAheadSkipBothScreensAndAnyKeyEndsAWait) {
  // Each entry types two keys before any wait, one for the banner and one for the instructions.
  for (const char* keys : {"key enter enter", "key esc space", "key f1 up", "key a Z"}) {
    HeadlessRun run("intro-keys");
    // Both waits end at once, so at one second the title tune plays with the notice on page 0.
    EXPECT_EQ(run.run(std::string(keys) + "\nwait 1000\ndump notice.raw 0\n"), 3);
    const std::vector<unsigned char> notice = run.bytes("notice.raw");
    // The size also tells a graphics page from a text screen, which dumps as 4000 bytes.
    ASSERT_EQ(notice.size(), 64000u) << keys;
    int red = 0;
    for (unsigned char pixel : notice) red += pixel == 12;
    EXPECT_GT(red, 100) << keys;
  }
}

}  // namespace
}  // namespace toly
