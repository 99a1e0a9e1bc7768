#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "art/artwork_fixture.hpp"
#include "art/picture_catalogue.hpp"
#include "media/font.hpp"
#include "media/primitives.hpp"

namespace toly::testing {
namespace {

// SHAPES draws its pictures here, with their caption at row 4, column 18.
constexpr int SQUARE_X = 110;
constexpr int SQUARE_Y = 50;

const CaptionControl HIDDEN{1, 1, 1};

class PictureTest : public ArtworkTest {
 protected:
  void draw_at(int x, int y, double letter, const CaptionControl& captions = HIDDEN) {
    move_pen(x, y);
    draw_picture(screen, captions, letter);
  }
  // Whether text cell (row, column) shows `character` in `colour` on black.
  bool cell_shows(int row, int column, char character, int colour) const {
    const auto& glyph = CP437_FONT[static_cast<unsigned char>(character)];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool ink = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
        if (screen.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) != (ink ? colour : 0)) {
          return false;
        }
      }
    }
    return true;
  }
  bool row_shows(int row, int column, std::string_view text, int colour) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!cell_shows(row, column + static_cast<int>(i), text[i], colour)) return false;
    }
    return true;
  }
};

// Each picture keeps within x + 4 .. + 95 and y + 4 .. + 84 of its square, clear of the answer
// boxes that begin below it; the yo-yo's string alone reaches up to the row above the square, and
// the globe keeps within x + 18 .. + 91 beside the title word. A leaking paint floods the page and
// fails here.
TEST_F(PictureTest, EveryPictureStaysInsideItsSquare) {
  for (int letter = 1; letter <= 26; ++letter) {
    SCOPED_TRACE(PICTURE_CATALOGUE[static_cast<std::size_t>(letter - 1)].caption);
    clear();
    draw_at(SQUARE_X, SQUARE_Y, letter);
    const Extent lit = lit_extent_around(SQUARE_X, SQUARE_Y);
    if (lit.pixels == 0) continue;
    EXPECT_GE(lit.left, letter == 7 ? 18 : 4);
    EXPECT_LE(lit.right, letter == 7 ? 91 : 95);
    EXPECT_GE(lit.top, letter == 25 ? -1 : 4);
    EXPECT_LE(lit.bottom, 84);
    if (letter == 10) {
      // The jet is kept as the flying image from Pen + (10, 40) to Pen + (90, 72).
      EXPECT_GE(lit.left, 10);
      EXPECT_LE(lit.right, 90);
      EXPECT_GE(lit.top, 40);
      EXPECT_LE(lit.bottom, 72);
    }
  }
}

// Every move of a picture is relative to the Pen, and a picture keeps nothing between calls nor
// depends on the colour left current before it: drawn again on a cleared page, after another
// colour was made current, it gives the same image.
TEST_F(PictureTest, PicturesAreRelativeToThePenAndRepeatable) {
  for (int letter = 1; letter <= 26; ++letter) {
    SCOPED_TRACE(PICTURE_CATALOGUE[static_cast<std::size_t>(letter - 1)].caption);
    clear();
    draw_at(SQUARE_X, SQUARE_Y, letter);
    const GraphicsPage once = page();
    clear();
    screen.drawing_colour = 5;
    draw_at(SQUARE_X, SQUARE_Y, letter);
    EXPECT_TRUE(page() == once) << "drawn again";
    // KEY CHASE draws its pictures at (15, 40).
    clear();
    draw_at(15, 40, letter);
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(screen.pixel(15 + x, 40 + y), once[(SQUARE_Y + y) * SCREEN_WIDTH + SQUARE_X + x])
            << "at (" << x << ", " << y << ")";
      }
    }
  }
}

// Pixels that follow from the recipes' own numbers: arc extremes from radius and aspect, line
// ends of the strings (traced from the Pen the arcs leave behind), and paint seeds.
struct PicturePin {
  int letter;
  int dx;
  int dy;
  int colour;
};

TEST_F(PictureTest, TheFixedPicturesAreDrawnAsTheirRecipesSay) {
  // clang-format off
  const std::vector<PicturePin> pins = {
      // Apple: the left flank (radius 39, aspect 1.1 around (60, 45)) and the top-left lobe
      // (radius 15 around (40, 45)) both end at (25, 45).
      {1, 25, 45, 12}, {1, 24, 45, 0}, {1, 50, 60, 12},
      // The stem is painted brown from (52, 34); its first stroke runs from (53, 34) to (53, 32).
      {1, 52, 34, 6}, {1, 53, 33, 6},
      // The highlight: yellow strokes (61, 43)-(61, 46), (62, 45)-(62, 40), (63, 41)-(63, 46).
      {1, 61, 44, 14}, {1, 62, 40, 14}, {1, 63, 46, 14}, {1, 60, 44, 12}, {1, 64, 44, 12},
      // BALL: the circle of radius 24 around (50, 50).
      {2, 74, 50, 1}, {2, 26, 50, 1}, {2, 50, 26, 1}, {2, 50, 74, 1}, {2, 75, 50, 0},
      // The lowest band border, radius 55 and aspect 1.2 around (50, 14), crosses the middle at
      // y = 69; the last paint fills the band below it light red.
      {2, 50, 69, 1}, {2, 50, 71, 12}, {2, 50, 73, 12},
      // JET: the tall ellipse around (18, 55), 4 high; the fuselage line (32, 49)-(57, 49).
      {10, 18, 51, 7}, {10, 18, 59, 7}, {10, 32, 49, 7}, {10, 57, 49, 7},
      // The paints: light blue from (33, 59), light magenta from (33, 53) and (23, 48).
      {10, 33, 59, 9}, {10, 33, 53, 13}, {10, 23, 48, 13},
      // The bright white strokes (16, 53)-(10, 54)-(10, 56)-(16, 57).
      {10, 16, 53, 15}, {10, 10, 55, 15}, {10, 16, 57, 15},
      // Key: the bow, radius 12 and 8 with aspect 1.2 around (71, 50): 10 and 7 wide.
      {11, 81, 50, 4}, {11, 61, 50, 4}, {11, 71, 38, 4}, {11, 71, 62, 4}, {11, 78, 50, 4},
      {11, 71, 50, 0}, {11, 80, 50, 0},
      // The shaft (21, 48)-(61, 48) and (24, 52)-(61, 52), the bit's feet at y = 61; the shaft
      // is an outline only.
      {11, 21, 48, 4}, {11, 40, 48, 4}, {11, 61, 52, 4}, {11, 24, 61, 4}, {11, 36, 61, 4},
      {11, 40, 50, 0},
      // Umbrella: the canopy top, radius 30 around (51, 52); the shaft from (51, 16) to
      // (51, 76) and back up from (52, 76).
      {21, 51, 22, 10}, {21, 51, 16, 10}, {21, 51, 76, 10}, {21, 52, 76, 10}, {21, 51, 15, 0},
      // The four panels painted from (27, 48), (45, 48), (60, 48) and (75, 48).
      {21, 27, 48, 4}, {21, 45, 48, 11}, {21, 60, 48, 13}, {21, 75, 48, 9},
  };
  // clang-format on
  for (const PicturePin& pin : pins) {
    SCOPED_TRACE(::testing::Message() << PICTURE_CATALOGUE[pin.letter - 1].caption << " at ("
                                      << pin.dx << ", " << pin.dy << ")");
    clear();
    draw_at(SQUARE_X, SQUARE_Y, pin.letter);
    EXPECT_EQ(at(SQUARE_X, SQUARE_Y, pin.dx, pin.dy), pin.colour);
  }
}

// The ball's band borders meet its outline on both sides, so each of the six paints fills its own
// band and stops there: down the ball's vertical middle the bands show light red, green, yellow,
// light grey, light magenta and light red, each band one closed area in one colour, and nothing
// outside the blue circle is touched.
class BallTest : public PictureSquareTest {
 protected:
  // The square's pixels that a 4-connected walk from its top-left corner reaches without
  // crossing the blue outline, on the page as it stands.
  std::vector<bool> outside_of_outline() const {
    std::vector<bool> outside(100 * 100, false);
    std::queue<std::pair<int, int>> open;
    open.push({0, 0});
    outside[0] = true;
    while (!open.empty()) {
      const auto [x, y] = open.front();
      open.pop();
      const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || nx >= 100 || ny < 0 || ny >= 100) continue;
        if (outside[ny * 100 + nx] || pixel(nx, ny) == 1) continue;
        outside[ny * 100 + nx] = true;
        open.push({nx, ny});
      }
    }
    return outside;
  }
};

TEST_F(BallTest, ShowsSixBandsInTheirOwnColoursTopToBottom) {
  draw(Recipe(BALL_RECIPE).first(1));  // the blue circle alone
  const std::vector<bool> outside = outside_of_outline();
  draw(BALL_RECIPE);
  for (int dy = 0; dy < 100; ++dy) {
    for (int dx = 0; dx < 100; ++dx) {
      if (outside[dy * 100 + dx]) {
        ASSERT_EQ(pixel(dx, dy), 0) << dx << ", " << dy;
      }
    }
  }
  // Down the middle, the colours between the blue borders.
  std::vector<int> down_the_middle;
  for (int dy = 27; dy <= 73; ++dy) {
    const int colour = pixel(50, dy);
    if (colour != 1 && (down_the_middle.empty() || down_the_middle.back() != colour)) {
      down_the_middle.push_back(colour);
    }
  }
  EXPECT_EQ(down_the_middle, (std::vector<int>{12, 2, 14, 7, 13, 12}));
  // The borders leave six closed bands across the ball (a gap would join two into one), and
  // each band is one colour from border to border: the area of its colour is the whole band.
  // Where two borders meet the outline close together they pinch off a pixel or two, which no
  // paint reaches; those pockets do not cross the middle.
  std::vector<Extent> bands = areas({0, 2, 7, 12, 13, 14});
  ASSERT_FALSE(bands.empty());
  bands.erase(bands.begin());  // the black around the ball, met first from the corner
  std::erase_if(bands, [](const Extent& area) { return area.left > 50 || area.right < 50; });
  ASSERT_EQ(bands.size(), 6u);
  const int band_colours[] = {12, 2, 14, 7, 13, 12};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<Extent> painted = areas({band_colours[i]});
    const bool whole_band = std::any_of(painted.begin(), painted.end(), [&](const Extent& area) {
      return area.left == bands[i].left && area.right == bands[i].right &&
             area.top == bands[i].top && area.bottom == bands[i].bottom &&
             area.pixels == bands[i].pixels;
    });
    EXPECT_TRUE(whole_band);
  }
}

// Colour carries from step to step: the key's string has no colour command and draws in the red
// of its bow; each picture leaves the colour of its last arc, colour command or paint.
TEST_F(PictureTest, ThePicturesLeaveTheirLastColourCurrent) {
  const std::pair<int, int> last_colours[] = {{1, 14}, {2, 12}, {10, 15}, {11, 4}, {21, 9}};
  for (const auto& [letter, colour] : last_colours) {
    SCOPED_TRACE(letter);
    clear();
    draw_at(SQUARE_X, SQUARE_Y, letter);
    EXPECT_EQ(screen.drawing_colour, colour);
  }
}

TEST_F(PictureTest, TheCataloguesCaptionsAreTheObjectsNames) {
  const char* const captions[] = {"Apple", "BALL",   "CAT",       "DUCK",   "ELEPHANT", "Fish",
                                  "GLOBE", "Hat",    "Ice Cream", "JET",    "Key",      "Lock",
                                  "Mop",   "NAIL",   "OCTOPUS",   "PENCIL", " QUEEN",   "Ring",
                                  "Shoe",  "Turtle", "Umbrella",  "Vine",   "Wagon",    "XYLOPHONE",
                                  "Yo-Yo", "Zebra"};
  for (std::size_t i = 0; i < 26; ++i) EXPECT_EQ(PICTURE_CATALOGUE[i].caption, captions[i]);
}

TEST_F(PictureTest, LettersOutsideOneToTwentySixDrawAndWriteNothing) {
  const CaptionControl shown{0, 4, 18};
  const double outside[] = {0, 27, -1, 2.5, std::numeric_limits<double>::infinity()};
  for (const double letter : outside) {
    SCOPED_TRACE(letter);
    clear();
    move_text_cursor(screen, 10, 5);
    draw_at(SQUARE_X, SQUARE_Y, letter, shown);
    EXPECT_TRUE(lit_pixels().empty());
    EXPECT_EQ(screen.pen, (Pen{SQUARE_X, SQUARE_Y}));
    EXPECT_EQ(screen.cursor, (TextCursor{10, 5}));
  }
}

TEST_F(PictureTest, AHiddenCaptionLeavesTheTextCursorAlone) {
  clear();
  move_text_cursor(screen, 10, 5);
  draw_at(SQUARE_X, SQUARE_Y, 11, CaptionControl{1, 4, 18});
  EXPECT_EQ(screen.cursor, (TextCursor{10, 5}));
  for (int y = 24; y < 32; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(screen.pixel(x, y), 0);
  }
}

// Any value of hide_caption but 1 shows the caption, at the row and column taken to the nearest
// whole number (ties to even), in the text colour; the line ends after it.
TEST_F(PictureTest, AShownCaptionIsWrittenAtItsRowAndColumnAndEndsTheLine) {
  struct Case {
    float hide;
    float row;
    float column;
    int shown_row;
    int shown_column;
  };
  const Case cases[] = {
      {0, 4, 18, 4, 18},       {2, 4, 18, 4, 18},       {-1, 4, 18, 4, 18},
      {0, 4.5F, 18.5F, 4, 18}, {0, 3.5F, 17.5F, 4, 18}, {0.5F, 19.4F, 6.6F, 19, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "hide " << c.hide << ", row " << c.row << ", column " << c.column);
    clear();
    set_colour(screen, 13);
    draw_at(SQUARE_X, SQUARE_Y, 11, CaptionControl{c.hide, c.row, c.column});
    EXPECT_TRUE(row_shows(c.shown_row, c.shown_column, "Key", 13));
    EXPECT_EQ(screen.cursor, (TextCursor{c.shown_row + 1, 1}));
    set_colour(screen, 15);
  }
}

TEST_F(PictureTest, TheQueensCaptionStartsWithABlank) {
  clear();
  // Something under the caption's first cell shows that the blank is written, not skipped.
  draw_box(screen, Point{136, 24}, Point{143, 31}, 5);
  draw_at(SQUARE_X, SQUARE_Y, 17, CaptionControl{0, 4, 18});
  EXPECT_TRUE(cell_shows(4, 18, ' ', 15));
  EXPECT_TRUE(row_shows(4, 19, "QUEEN", 15));
  EXPECT_EQ(screen.cursor, (TextCursor{5, 1}));
}

}  // namespace
}  // namespace toly::testing
