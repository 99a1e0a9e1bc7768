/*
 * Checks the drawing primitives pixel by pixel: lines, boxes, ellipses, flood fills and block
 * images. The tests draw on the fixture's screen, then compare the lit pixels, the count of one
 * colour or the whole page with values worked out by hand or by a simpler method. They also check
 * the pen and drawing colour a call leaves behind, and the error that bad arguments stop with.
 * Tests that measure one shape after another clear the screen in between, because lit_pixels()
 * sees everything drawn so far.
 */
#include "media/primitives.hpp"

#include <cmath>
#include <deque>
#include <random>

#include "support/graphics_fixture.hpp"

namespace toly {
namespace {

using testing::GraphicsTest;
using testing::PixelSet;
using testing::stop_of;

class LineTest : public GraphicsTest {
 protected:
  PixelSet line(Point from, Point to) {
    clear_screen(screen);
    draw_line(screen, from, to, 15);
    return lit_pixels();
  }
};

TEST_F(LineTest, RowsRoundAQuarterEarly) {
  // The row of column i is floor(i * DY / DX + 3/4), so the line steps as soon as it is a quarter
  // of a pixel past the old row: column 1 gives floor(0.25 + 0.75) = 1.
  EXPECT_EQ(line({0, 0}, {4, 1}), (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(line({0, 0}, {8, 2}),
            (PixelSet{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}));
}

TEST_F(LineTest, ALineDrawnBackwardsSetsTheSamePixels) {
  // The quarter rule favours one direction, so the result must not depend on which end is given
  // first. Walked back from (8,2), the same rule would put column 7 in row 1 instead of row 2.
  for (const auto& [from, to] : std::vector<std::pair<Point, Point>>{
           {{0, 0}, {8, 2}}, {{10, 10}, {13, 40}}, {{50, 20}, {5, 29}}, {{30, 30}, {60, 0}}}) {
    EXPECT_EQ(line(from, to), line(to, from));
  }
}

TEST_F(LineTest, SteepLinesStepTheColumnAQuarterEarly) {
  // Column of row j is x0 + floor(j * DX / A + 3/4).
  const PixelSet pixels = line({0, 0}, {2, 8});
  PixelSet expected;
  for (int j = 0; j <= 8; ++j)
    expected.insert({static_cast<int>(std::floor(j * 2.0 / 8 + 0.75)), j});
  EXPECT_EQ(pixels, expected);
}

TEST_F(LineTest, StraightRunsSetBothEnds) {
  EXPECT_EQ(line({5, 9}, {5, 6}), (PixelSet{{5, 6}, {5, 7}, {5, 8}, {5, 9}}));
  EXPECT_EQ(line({7, 3}, {4, 3}), (PixelSet{{4, 3}, {5, 3}, {6, 3}, {7, 3}}));
  EXPECT_EQ(line({2, 2}, {2, 2}), (PixelSet{{2, 2}}));
}

TEST_F(LineTest, ClippingKeepsOnlyTheVisiblePartOfTheLine) {
  const PixelSet pixels = line({-10, 5}, {10, 5});
  EXPECT_EQ(pixels.size(), 11u);
  EXPECT_TRUE(pixels.count({0, 5}) && pixels.count({10, 5}));
  EXPECT_TRUE(line({-5, -5}, {-1, 100}).empty());
  EXPECT_TRUE(line({400, 10}, {330, 150}).empty());
  // A line crossing the whole screen from off-screen ends is cut at both edges.
  const PixelSet across = line({-100, 100}, {500, 100});
  EXPECT_EQ(across.size(), 320u);
}

TEST_F(LineTest, ClippedEndsAreMovedAlongTheLineWithRoundedCoordinates) {
  // From (-10, 0) to (10, 5): at x = 0, y = 0 + 10 * 5 / 20 = 2.5, rounded away from zero to 3.
  const PixelSet pixels = line({-10, 0}, {10, 5});
  EXPECT_TRUE(pixels.count({0, 3}));
  EXPECT_TRUE(pixels.count({10, 5}));
}

TEST_F(LineTest, TheLineMovesThePenToItsEndAndSetsTheDrawingColour) {
  draw_line(screen, {1, 2}, {30, 40}, 9);
  EXPECT_EQ(screen.pen, (Pen{30, 40}));
  EXPECT_EQ(screen.drawing_colour, 9);
  // NO_COLOUR draws in the foreground colour and 99 is held at 15, but -2 stops the call.
  draw_line(screen, {1, 2}, {3, 4}, NO_COLOUR);
  EXPECT_EQ(screen.drawing_colour, screen.foreground);
  draw_line(screen, {1, 2}, {3, 4}, 99);
  EXPECT_EQ(screen.drawing_colour, 15);
  EXPECT_EQ(stop_of([&] {
              draw_line(screen, {1, 2}, {3, 4}, -2);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
}

TEST_F(GraphicsTest, ABoxSetsExactlyItsBorder) {
  draw_box(screen, {10, 55}, {110, 75}, 5);
  PixelSet expected;
  for (int x = 10; x <= 110; ++x) expected.insert({x, 55}), expected.insert({x, 75});
  for (int y = 55; y <= 75; ++y) expected.insert({10, y}), expected.insert({110, y});
  EXPECT_EQ(lit_pixels(), expected);
  // The long sides hold all four corners, 2 * 101 pixels, so the short sides add only rows 56 to
  // 74, 2 * 19.
  EXPECT_EQ(count_colour(5), 2 * 101 + 2 * 19);
  EXPECT_EQ(screen.pen, (Pen{110, 75}));
}

// Outermost lit columns and rows, inclusive, as signed offsets from the centre (160,100) of the
// ellipse tests; top is negative because rows count downwards.
struct Extent {
  int left, right, top, bottom;
};

class EllipseTest : public GraphicsTest {
 protected:
  Extent extent() const {
    // Starts inside out so that the first lit pixel replaces all four values; a blank screen
    // returns them unchanged.
    Extent e{1000, -1000, 1000, -1000};
    for (const auto& [x, y] : lit_pixels()) {
      e.left = std::min(e.left, x - 160);
      e.right = std::max(e.right, x - 160);
      e.top = std::min(e.top, y - 100);
      e.bottom = std::max(e.bottom, y - 100);
    }
    return e;
  }
};

// Up to an aspect of 1 the radius is the horizontal one and the height shrinks; above 1 it is the
// vertical one and the width shrinks.
TEST_F(EllipseTest, AspectDecidesWhichRadiusIsScaled) {
  draw_ellipse(screen, {160, 100}, 10, 15, {}, 1.0);
  Extent e = extent();
  EXPECT_EQ(e.right, 10);
  EXPECT_EQ(e.left, -10);
  EXPECT_EQ(e.bottom, 10);
  EXPECT_EQ(e.top, -10);

  clear_screen(screen);
  draw_ellipse(screen, {160, 100}, 10, 15);  // the screen's default aspect, 214/256
  e = extent();
  EXPECT_EQ(e.right, 10);
  EXPECT_EQ(e.bottom, 8);  // floor((10 * 214 + 128) / 256)
  EXPECT_EQ(e.top, -8);

  clear_screen(screen);
  draw_ellipse(screen, {160, 100}, 10, 15, {}, 2.0);
  e = extent();
  EXPECT_EQ(e.bottom, 10);
  EXPECT_EQ(e.right, 5);  // floor((10 * 128 + 128) / 256)
}

TEST_F(EllipseTest, ACircleIsSymmetricAndClosed) {
  draw_ellipse(screen, {160, 100}, 40, 15, {}, 1.0);
  const PixelSet pixels = lit_pixels();
  for (const auto& [x, y] : pixels) {
    EXPECT_TRUE(pixels.count({320 - x, y}) && pixels.count({x, 200 - y}) &&
                pixels.count({160 + (y - 100), 100 + (x - 160)}));
    // Every point has a neighbour of the outline among its eight surrounding pixels.
    int neighbours = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) neighbours += (dx || dy) && pixels.count({x + dx, y + dy});
    // The end of a broken outline would have a single neighbour, so two at each pixel mean there
    // are no loose ends.
    EXPECT_GE(neighbours, 2);
  }
  EXPECT_EQ(screen.pen, (Pen{160, 100}));
}

TEST_F(EllipseTest, ArcsRunCounterClockwiseFromTheStartAngle) {
  draw_ellipse(screen, {160, 100}, 30, 15, {0.0, M_PI / 2}, 1.0);
  // Angles are in radians from the right, and a quarter turn points up the screen, so this arc
  // stays in the upper right.
  const Extent quarter = extent();
  EXPECT_EQ(quarter.left, 0);
  EXPECT_EQ(quarter.bottom, 0);
  EXPECT_EQ(quarter.right, 30);
  EXPECT_EQ(quarter.top, -30);

  clear_screen(screen);
  draw_ellipse(screen, {160, 100}, 30, 15, {4.2, 5.2}, 1.0);
  for (const auto& [x, y] : lit_pixels()) {
    // Rows grow downwards, hence the negated y. atan2 gives the lower half as -pi to 0, and adding
    // a full turn brings it into the range 4.2 to 5.2 of the call.
    const double angle = std::atan2(-(y - 100.0), x - 160.0) + 2 * M_PI;
    EXPECT_GT(angle, 4.1);
    EXPECT_LT(angle, 5.3);
  }

  clear_screen(screen);
  // The start lies past the end, so the arc runs from 5.9 through the full turn to 0.4, a short
  // piece on the right. The long way round would reach column 130.
  draw_ellipse(screen, {160, 100}, 30, 15, {5.9, 0.4}, 1.0);
  const PixelSet wrapped = lit_pixels();
  EXPECT_TRUE(wrapped.count({190, 100}));  // angle 0 is inside the wrapped arc
  for (const auto& [x, y] : wrapped) EXPECT_GT(x, 180);
}

TEST_F(EllipseTest, BadRadiiAndAnglesStopTheProgram) {
  EXPECT_EQ(stop_of([&] {
              draw_ellipse(screen, {1, 1}, -1, 15);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { draw_ellipse(screen, {1, 1}, 40000, 15); }), ErrorCode::OVERFLOW_ERROR);
  EXPECT_EQ(stop_of([&] {
              draw_ellipse(screen, {1, 1}, 5, -2);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] {
              draw_ellipse(screen, {1, 1}, 5, 15, {0.0, 6.3});
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  // 6.2831855 is two pi rounded to single precision, slightly above the exact value, and has to
  // pass where 6.3 does not.
  EXPECT_EQ(stop_of([&] { draw_ellipse(screen, {1, 1}, 5, 15, {0.0, 6.2831855}); }), std::nullopt);
}

TEST_F(EllipseTest, ANegativeAngleDrawsASpokeFromTheCentre) {
  // The minus sign asks for the spoke and the size gives the angle. Angle 0 needs a tiny negative
  // value, since -0.0 does not compare below zero.
  draw_ellipse(screen, {160, 100}, 20, 15, {-0.0001, M_PI}, 1.0);
  EXPECT_EQ(screen.pixel(170, 100), 15);  // on the spoke from the centre to angle 0
  EXPECT_EQ(screen.pixel(160, 100), 15);
}

// The region a 4-connected fill from `seed` must paint, computed the simple way.
PixelSet reachable(const Screen& screen, Point seed, int border) {
  PixelSet seen;
  std::deque<std::pair<int, int>> open{{seed.x, seed.y}};
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop_front();
    // inside() has to come first, since neighbours are queued unchecked and may lie off the
    // screen. A pixel can be queued more than once; seen keeps it from being expanded again.
    if (!Screen::inside(x, y) || screen.pixel(x, y) == border || seen.count({x, y})) continue;
    seen.insert({x, y});
    open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return seen;
}

TEST_F(GraphicsTest, TheFloodFillPaintsExactlyTheFourConnectedRegion) {
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    clear_screen(screen);
    // A jumble of outlines with pockets, spirals and diagonal gaps.
    for (int i = 0; i < 12; ++i) {
      std::uniform_int_distribution<int> x(0, 319), y(0, 199), r(3, 60);
      if (i % 3 == 0)
        draw_ellipse(screen, {x(random), y(random)}, r(random), 4, {}, 1.0);
      else
        draw_line(screen, {x(random), y(random)}, {x(random), y(random)}, 4);
    }
    const Point seed{160, 100};
    if (screen.pixel(seed.x, seed.y) == 4) continue;
    // Worked out before the fill: a fill that painted over the outline would otherwise widen the
    // expected region as well.
    const PixelSet expected = reachable(screen, seed, 4);
    flood_fill(screen, seed, 2, 4);
    PixelSet painted;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (screen.pixel(x, y) == 2) painted.insert({x, y});
    ASSERT_EQ(painted, expected) << "round " << round;
  }
}

TEST_F(GraphicsTest, AFillFromABorderPixelChangesNothing) {
  draw_box(screen, {10, 10}, {60, 60}, 4);
  const GraphicsPage before = screen.written();
  // The seed is on the left side of the box, so nothing is painted, yet the drawing colour still
  // becomes 2.
  flood_fill(screen, {10, 30}, 2, 4);
  EXPECT_EQ(screen.written(), before);
  EXPECT_EQ(screen.drawing_colour, 2);
}

TEST_F(GraphicsTest, AFillWhoseColourIsItsBorderFillsTheInside) {
  draw_box(screen, {10, 10}, {160, 160}, 1);
  flood_fill(screen, {50, 50}, 1, 1);
  EXPECT_EQ(count_colour(1), 151 * 151);
  EXPECT_EQ(screen.pixel(9, 9), 0);
}

TEST_F(GraphicsTest, PuttingABlockTwiceWithXorRestoresTheScreen) {
  draw_ellipse(screen, {50, 50}, 20, 12, {}, 1.0);
  draw_box(screen, {10, 55}, {110, 75}, 5);
  const BlockImage box = get_block(screen, {10, 55}, {110, 75}, 5084);
  EXPECT_EQ(box.width, 101);
  EXPECT_EQ(box.height, 21);
  const GraphicsPage before = screen.written();
  // The image lands across part of the circle. XOR with the same bits twice gives back each old
  // colour, whatever it was.
  put_block(screen, {30, 40}, box, BlockAction::XOR);
  EXPECT_NE(screen.written(), before);
  put_block(screen, {30, 40}, box, BlockAction::XOR);
  EXPECT_EQ(screen.written(), before);
  EXPECT_EQ(screen.pen, (Pen{30, 40}));
  put_block(screen, {10, 55}, box, BlockAction::XOR);
  EXPECT_EQ(screen.pixel(10, 55), 0);  // the outline put onto itself vanishes
}

TEST_F(GraphicsTest, CopyReplacesThePixelsUnderTheImage) {
  draw_box(screen, {0, 0}, {3, 3}, 9);
  const BlockImage image = get_block(screen, {3, 3}, {0, 0}, 100);  // corners in any order
  clear_screen(screen);
  draw_box(screen, {20, 20}, {30, 30}, 1);
  flood_fill(screen, {25, 25}, 1, 1);
  // The image is a 4 by 4 outline with an empty inside and covers 21 to 24 both ways. COPY writes
  // its zeros too, so (22,22) turns from 1 to 0, while (25,25) is just outside.
  put_block(screen, {21, 21}, image, BlockAction::COPY);
  EXPECT_EQ(screen.pixel(21, 21), 9);
  EXPECT_EQ(screen.pixel(22, 22), 0);
  EXPECT_EQ(screen.pixel(25, 25), 1);
}

TEST_F(GraphicsTest, BlocksMustFitTheScreenAndTheirStorage) {
  // The image is 101 by 21 pixels, and 1096 is the least storage it is accepted with.
  const BlockImage box = get_block(screen, {0, 0}, {100, 20}, 1096);
  EXPECT_EQ(stop_of([&] {
              get_block(screen, {0, 0}, {100, 20}, 1095);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { get_block(screen, {0, 0}, {79, 114}, 5084); }), std::nullopt);
  // 220 + 100 = 320 is one column too far. In the last check 219 + 100 = 319 and 179 + 20 = 199
  // just fit.
  EXPECT_EQ(stop_of([&] {
              put_block(screen, {220, 0}, box, BlockAction::XOR);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] {
              put_block(screen, {-1, 0}, box, BlockAction::COPY);
            }),
            ErrorCode::ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(stop_of([&] { put_block(screen, {219, 179}, box, BlockAction::COPY); }), std::nullopt);
}

}  // namespace
}  // namespace toly
