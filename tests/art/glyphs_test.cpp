#include "art/glyphs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "art/artwork_fixture.hpp"

namespace toly::testing {
namespace {

// The reference point most callers use, the screen centre.
constexpr int REF_X = 160;
constexpr int REF_Y = 100;

std::string capital_name(int letter) {
  return std::string(1, static_cast<char>('A' + letter - 1));
}
std::string small_name(int letter) {
  return std::string(1, static_cast<char>('a' + letter - 1));
}

class GlyphTest : public ArtworkTest {
 protected:
  void draw_capital_at(int x, int y, double letter) {
    move_pen(x, y);
    draw_capital_glyph(screen, letter);
  }
  void draw_small_at(int x, int y, double letter) {
    move_pen(x, y);
    draw_small_glyph(screen, letter);
  }
  // Every pixel the glyph set, relative to its reference point.
  PixelSet glyph_pixels(int x, int y) const {
    PixelSet pixels;
    for (const auto& [column, row] : lit_pixels()) pixels.insert({column - x, row - y});
    return pixels;
  }
};

// Capitals fill the space between a letter strip's top line (52 above the reference point) and
// its base line (17 below): top row 51 above, bottom row 16 below, a few one row short; at most
// 25 pixels left and 21 right. Outside that box nothing is drawn, so no paint has run out.
TEST_F(GlyphTest, EveryCapitalStaysInItsBoxAndReachesTopAndBottom) {
  for (int letter = 1; letter <= 26; ++letter) {
    SCOPED_TRACE(capital_name(letter));
    clear();
    draw_capital_at(REF_X, REF_Y, letter);
    const Extent blue = extent_around(REF_X, REF_Y, [](int colour) { return colour == 1; });
    const Extent lit = lit_extent_around(REF_X, REF_Y);
    EXPECT_EQ(lit.pixels, blue.pixels) << "a glyph is drawn in blue only";
    EXPECT_GE(blue.left, -25);
    EXPECT_LE(blue.right, 21);
    EXPECT_TRUE(blue.top == -51 || blue.top == -50) << blue.top;
    if (letter == 4) {
      // The outer arc of D puts a single pixel on the base line, straight below its stroke.
      EXPECT_EQ(blue.bottom, 17);
      EXPECT_EQ(at(REF_X, REF_Y, -4, 17), 1);
      int on_base_line = 0;
      for (int dx = -25; dx <= 21; ++dx) on_base_line += at(REF_X, REF_Y, dx, 17) == 1;
      EXPECT_EQ(on_base_line, 1);
    } else {
      EXPECT_TRUE(blue.bottom == 16 || blue.bottom == 15) << blue.bottom;
    }
  }
}

// Small letters: the body spans the middle line (18 above) to just above the base line (16
// below); ascenders, the t, the dots and the descenders reach as far as the letter set says.
TEST_F(GlyphTest, EverySmallLetterSpansItsBodyAscenderAndDescender) {
  const std::string ascenders = "bdfhkl";
  const std::string descenders = "gjpqy";
  for (int letter = 1; letter <= 26; ++letter) {
    const char name = static_cast<char>('a' + letter - 1);
    SCOPED_TRACE(std::string(1, name));
    clear();
    draw_small_at(REF_X, REF_Y, letter);
    const Extent blue = extent_around(REF_X, REF_Y, [](int colour) { return colour == 1; });
    EXPECT_EQ(lit_extent_around(REF_X, REF_Y).pixels, blue.pixels) << "blue only";
    int top = -18;
    if (ascenders.find(name) != std::string::npos) top = -51;
    if (name == 't' || name == 'j') top = -34;
    if (name == 'i') top = -31;
    EXPECT_EQ(blue.top, top);
    if (descenders.find(name) != std::string::npos) {
      EXPECT_GE(blue.bottom, 42);
      EXPECT_LE(blue.bottom, 51);
    } else {
      EXPECT_EQ(blue.bottom, name == 'v' ? 17 : name == 'w' ? 18 : 16);
    }
    // Neighbouring letters on the title strip stand 40 pixels apart; a leaking paint would
    // flood far beyond that.
    EXPECT_GE(blue.left, -30);
    EXPECT_LE(blue.right, 30);
  }
}

// Pixels that follow from the recipes' own numbers (moves, radii, aspects): stroke edges are
// blue, the strokes between them are painted, counters and the outside stay black.
struct GlyphPin {
  char letter;  // 'A'..'Z' or 'a'..'z'
  int dx;
  int dy;
  int colour;
};

TEST_F(GlyphTest, GlyphsAreDrawnAsTheirRecipesSay) {
  // clang-format off
  const std::vector<GlyphPin> pins = {
      // L: stem from (-19, 16) up to -51, 5 wide; foot to x = 15, rows 11 to 16.
      {'L', -19, -51, 1}, {'L', -14, -51, 1}, {'L', -13, -51, 0}, {'L', -20, 0, 0},
      {'L', -16, 0, 1}, {'L', -13, 10, 0}, {'L', 0, 13, 1}, {'L', 15, 16, 1}, {'L', 16, 16, 0},
      // I: stem x -5..0 with serifs to x -9..4 at the top and bottom.
      {'I', 4, 16, 1}, {'I', -9, -51, 1}, {'I', -2, 0, 1}, {'I', 1, 0, 0}, {'I', -6, 0, 0},
      {'I', 2, 13, 1}, {'I', -7, -49, 1},
      // O: ring around (-3, -17); outer arc 33 high, 22 wide, inner 27 high, 18 wide.
      {'O', 19, -17, 1}, {'O', 20, -17, 0}, {'O', -25, -17, 1}, {'O', -26, -17, 0},
      {'O', 15, -17, 1}, {'O', 14, -17, 0}, {'O', 17, -17, 1}, {'O', -3, -50, 1},
      {'O', -3, -51, 0}, {'O', -3, 16, 1}, {'O', -3, 17, 0}, {'O', -3, -47, 1}, {'O', -3, -17, 0},
      // C: outer arc 33 high and 24 wide, inner 27 high and 20 wide around (0, -17); the ends
      // are closed by the strokes (19, -39)-(15, -35) and (15, 3)-(18, 6).
      {'C', -24, -17, 1}, {'C', -25, -17, 0}, {'C', -20, -17, 1}, {'C', -19, -17, 0},
      {'C', -22, -17, 1}, {'C', 0, -50, 1}, {'C', 0, 16, 1}, {'C', 0, -17, 0}, {'C', 19, -39, 1},
      {'C', 15, -35, 1}, {'C', 15, 3, 1}, {'C', 18, 6, 1}, {'C', 17, -37, 1}, {'C', 16, 4, 1},
      {'C', 0, 13, 1}, {'C', 0, -47, 1},
      // o: ring around (-2, -1); outer arc 17 high, 15 wide, inner 12 high, 11 wide.
      {'o', 13, -1, 1}, {'o', 14, -1, 0}, {'o', 9, -1, 1}, {'o', 8, -1, 0}, {'o', 11, -1, 1},
      {'o', -2, -18, 1}, {'o', -2, -19, 0}, {'o', -2, 16, 1}, {'o', -2, 17, 0}, {'o', -2, -1, 0},
      // l: stem x -5..0 from -51 to 16.
      {'l', 0, -51, 1}, {'l', -5, 16, 1}, {'l', 1, 0, 0}, {'l', -6, 0, 0}, {'l', -3, 0, 1},
      // i: stem x -5..0 from -18 to 16, dot of radius 3 around (-2, -28).
      {'i', -2, -31, 1}, {'i', -2, -32, 0}, {'i', 1, -28, 1}, {'i', 2, -28, 0}, {'i', -2, -28, 1},
      {'i', -2, -20, 0}, {'i', -3, 0, 1},
  };
  // clang-format on
  for (const GlyphPin& pin : pins) {
    SCOPED_TRACE(::testing::Message() << pin.letter << " at (" << pin.dx << ", " << pin.dy << ")");
    clear();
    const bool capital = pin.letter >= 'A' && pin.letter <= 'Z';
    if (capital) {
      draw_capital_at(REF_X, REF_Y, pin.letter - 'A' + 1);
    } else {
      draw_small_at(REF_X, REF_Y, pin.letter - 'a' + 1);
    }
    EXPECT_EQ(at(REF_X, REF_Y, pin.dx, pin.dy), pin.colour);
  }
}

// Every move of a glyph is relative: drawn elsewhere it is the same shape, and drawn twice at
// the same point it changes nothing more.
TEST_F(GlyphTest, GlyphsAreRelativeToThePenAndRepeatable) {
  for (const bool capital : {true, false}) {
    for (int letter = 1; letter <= 26; ++letter) {
      SCOPED_TRACE(capital ? capital_name(letter) : small_name(letter));
      const auto draw_at = [&](int x, int y) {
        capital ? draw_capital_at(x, y, letter) : draw_small_at(x, y, letter);
      };
      clear();
      draw_at(REF_X, REF_Y);
      const PixelSet centred = glyph_pixels(REF_X, REF_Y);
      const GraphicsPage once = page();
      draw_at(REF_X, REF_Y);
      EXPECT_TRUE(page() == once) << "drawn twice";
      EXPECT_EQ(screen.drawing_colour, 1);
      clear();
      draw_at(60, 135);
      EXPECT_EQ(glyph_pixels(60, 135), centred) << "drawn at (60, 135)";
    }
  }
}

TEST_F(GlyphTest, LettersOutsideOneToTwentySixDrawNothing) {
  const double outside[] = {0, 27, -1, 1.5, 26.0001, std::numeric_limits<double>::quiet_NaN()};
  for (const double letter : outside) {
    SCOPED_TRACE(letter);
    clear();
    move_pen(REF_X, REF_Y);
    draw_capital_glyph(screen, letter);
    draw_small_glyph(screen, letter);
    EXPECT_TRUE(lit_pixels().empty());
    EXPECT_EQ(screen.pen, (Pen{REF_X, REF_Y}));
  }
}

// On a letter strip the capitals touch neither line (but for the one pixel of D), and the strip
// does not change the glyph: its paints stop only at blue.
TEST_F(GlyphTest, CapitalsOnALetterStripLeaveItsLinesAlone) {
  clear();
  move_pen(REF_X, REF_Y);
  draw_letter_strip(screen);
  const GraphicsPage strip = page();
  for (int letter = 1; letter <= 26; ++letter) {
    SCOPED_TRACE(capital_name(letter));
    clear();
    draw_capital_at(REF_X, REF_Y, letter);
    const GraphicsPage alone = page();
    clear();
    move_pen(REF_X, REF_Y);
    draw_letter_strip(screen);
    draw_capital_at(REF_X, REF_Y, letter);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const auto i = static_cast<std::size_t>(y * SCREEN_WIDTH + x);
        const int expected = alone[i] != 0 ? alone[i] : strip[i];
        ASSERT_EQ(screen.pixel(x, y), expected) << "at (" << x - REF_X << ", " << y - REF_Y << ")";
        const bool on_a_line = strip[i] == 7 && (y - REF_Y == -52 || y - REF_Y == 17);
        if (on_a_line && !(letter == 4 && x - REF_X == -4)) {
          EXPECT_EQ(alone[i], 0) << "touches a line at (" << x - REF_X << ", " << y - REF_Y << ")";
        }
      }
    }
  }
}

// The strip leaves colour 7 current; a small letter still comes out all blue.
TEST_F(GlyphTest, SmallLettersAfterAStripAreAllBlue) {
  for (int letter = 1; letter <= 26; ++letter) {
    SCOPED_TRACE(small_name(letter));
    clear();
    draw_small_at(REF_X, REF_Y, letter);
    const PixelSet alone = glyph_pixels(REF_X, REF_Y);
    clear();
    move_pen(REF_X, REF_Y);
    draw_medium_strip(screen);
    ASSERT_EQ(screen.drawing_colour, 7);
    const GraphicsPage strip = page();
    draw_small_at(REF_X, REF_Y, letter);
    PixelSet changed;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (screen.pixel(x, y) == strip[static_cast<std::size_t>(y * SCREEN_WIDTH + x)]) continue;
        EXPECT_EQ(screen.pixel(x, y), 1);
        changed.insert({x - REF_X, y - REF_Y});
      }
    }
    // Where the glyph crosses a grey line the pixel turns blue; nowhere else does anything change.
    for (const auto& pixel : changed) EXPECT_TRUE(alone.contains(pixel));
    for (const auto& pixel : alone) {
      const int x = REF_X + pixel.first;
      const int y = REF_Y + pixel.second;
      EXPECT_EQ(screen.pixel(x, y), 1);
    }
  }
}

// The three strips: top line 52 above, dashed middle line 18 above, base line 17 below.
struct StripCase {
  const char* name;
  void (*draw)(Screen&);
  int left;
  int right;
  int dashes;
  int first_dash_left;
  int last_dash_right;
};

// Runs of colour 7 along one row, as (first, last) columns relative to the reference point.
std::vector<std::pair<int, int>> runs_on_row(const Screen& screen, int row) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    if (screen.pixel(x, row) != 7) continue;
    if (!runs.empty() && runs.back().second == x - REF_X - 1) {
      runs.back().second = x - REF_X;
    } else {
      runs.push_back({x - REF_X, x - REF_X});
    }
  }
  return runs;
}

TEST_F(GlyphTest, StripsDrawTheirThreeLines) {
  const StripCase cases[] = {
      {"letter", draw_letter_strip, -25, 20, 6, -25, 20},
      {"medium", draw_medium_strip, -79, 73, 19, -79, 70},
      {"wide", draw_wide_strip, -159, 159, 40, -159, 158},
  };
  for (const StripCase& strip : cases) {
    SCOPED_TRACE(strip.name);
    clear();
    move_pen(REF_X, REF_Y);
    strip.draw(screen);
    EXPECT_EQ(screen.drawing_colour, 7);
    const Extent lit = lit_extent_around(REF_X, REF_Y);
    EXPECT_EQ(lit.pixels, extent_around(REF_X, REF_Y, [](int c) { return c == 7; }).pixels);
    EXPECT_EQ(lit.top, -52);
    EXPECT_EQ(lit.bottom, 17);
    const std::vector<std::pair<int, int>> whole = {{strip.left, strip.right}};
    EXPECT_EQ(runs_on_row(screen, REF_Y - 52), whole);
    EXPECT_EQ(runs_on_row(screen, REF_Y + 17), whole);
    // Dashes are lines of 5 steps (6 pixels) with blank moves of 3 between them.
    const auto dashes = runs_on_row(screen, REF_Y - 18);
    ASSERT_EQ(static_cast<int>(dashes.size()), strip.dashes);
    EXPECT_EQ(dashes.front().first, strip.first_dash_left);
    EXPECT_EQ(dashes.back().second, strip.last_dash_right);
    for (const auto& [first, last] : dashes) EXPECT_EQ(last - first, 5);
    for (int y = -51; y <= 16; ++y) {
      if (y != -18) {
        EXPECT_TRUE(runs_on_row(screen, REF_Y + y).empty()) << y;
      }
    }
    const GraphicsPage once = page();
    move_pen(REF_X, REF_Y);
    strip.draw(screen);
    EXPECT_TRUE(page() == once) << "drawn twice";
  }
}

// The sign in its 100 x 100 frame at (110, 50): a red hook and stem around (52, 35), a dot
// around (52, 80), all filled yellow.
TEST_F(GlyphTest, QuestionMarkIsARedOutlineFilledYellow) {
  constexpr int FRAME_X = 110;
  constexpr int FRAME_Y = 50;
  clear();
  move_pen(FRAME_X, FRAME_Y);
  draw_question_mark(screen);
  EXPECT_EQ(screen.drawing_colour, 14);
  EXPECT_EQ(screen.pen, (Pen{FRAME_X + 52, FRAME_Y + 80}));
  const Extent lit = lit_extent_around(FRAME_X, FRAME_Y);
  const int red = count_colour(4);
  const int yellow = count_colour(14);
  EXPECT_EQ(red + yellow, lit.pixels) << "red and yellow only";
  EXPECT_GT(yellow, 0);
  EXPECT_GE(lit.left, 4);
  EXPECT_LE(lit.right, 95);
  EXPECT_GE(lit.top, 4);
  EXPECT_LE(lit.bottom, 95);
  struct Pin {
    int dx, dy, colour;
  };
  // clang-format off
  const Pin pins[] = {
      // The dot: radius 4 around (52, 80), painted from its centre.
      {56, 80, 4}, {48, 80, 4}, {52, 76, 4}, {52, 84, 4}, {52, 80, 14}, {57, 80, 0}, {52, 85, 0},
      // The hook: outer arc of radius 19 around (52, 35), its top at (52, 16).
      {52, 16, 4}, {52, 15, 0}, {71, 35, 4}, {72, 35, 0},
      // The stem: its outline from (55, 56) down to (55, 71) and (48, 71) up to (48, 56),
      // its bottom from (53, 73) to (50, 73), the inside painted.
      {55, 60, 4}, {48, 60, 4}, {51, 73, 4}, {51, 64, 14}, {56, 64, 0}, {47, 64, 0},
      // The hook's curled end: the stroke from (39, 30) to (36, 30), painted from (39, 24).
      {39, 30, 4}, {39, 24, 14},
  };
  // clang-format on
  for (const Pin& pin : pins) {
    EXPECT_EQ(at(FRAME_X, FRAME_Y, pin.dx, pin.dy), pin.colour) << pin.dx << ", " << pin.dy;
  }
}

}  // namespace
}  // namespace toly::testing
