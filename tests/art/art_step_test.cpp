#include "art/art_step.hpp"

#include <gtest/gtest.h>

#include "art/artwork_fixture.hpp"

namespace toly::testing {
namespace {

using ArtStepTest = ArtworkTest;

// Each arc step's move is measured from the centre the previous step left the Pen at.
TEST_F(ArtStepTest, ArcStepsMoveFromThePreviousCentreAndStayThere) {
  constexpr ArtStep steps[] = {
      ellipse(40, 45, 3, 12, 1),
      ellipse(20, 0, 3, 12, 1),
      arc(0, 10, 5, 4, 0, 1.570796, 1),
  };
  clear();
  move_pen(100, 50);
  run_art_steps(screen, steps);
  EXPECT_EQ(screen.pen, (Pen{160, 105}));
  EXPECT_EQ(screen.drawing_colour, 4);
  EXPECT_EQ(screen.pixel(143, 95), 12);  // first circle's right point, around (140, 95)
  EXPECT_EQ(screen.pixel(163, 95), 12);  // second, around (160, 95)
  EXPECT_EQ(screen.pixel(165, 105), 4);  // the quarter arc from angle 0 ...
  EXPECT_EQ(screen.pixel(160, 100), 4);  // ... up to its top
  EXPECT_EQ(screen.pixel(155, 105), 0);  // but not round to the left
}

// A drawing step starts at the Pen and, without a colour command, draws in the arc's colour.
TEST_F(ArtStepTest, DrawingStepsContinueFromThePenInTheCurrentColour) {
  constexpr ArtStep steps[] = {
      ellipse(10, 10, 2, 4, 1),
      draw("BR5R4"),
      draw("D2"),
  };
  clear();
  move_pen(50, 50);
  run_art_steps(screen, steps);
  EXPECT_EQ(screen.pen, (Pen{69, 62}));
  for (int x = 65; x <= 69; ++x) EXPECT_EQ(screen.pixel(x, 60), 4) << x;
  EXPECT_EQ(screen.pixel(69, 62), 4);
  EXPECT_EQ(screen.pixel(63, 60), 0);
}

// The Pen is a pair of 16-bit numbers: a move past the end wraps around; off-screen drawing is
// clipped.
TEST_F(ArtStepTest, ThePenWrapsAtSixteenBits) {
  constexpr ArtStep steps[] = {ellipse(1000, -1000, 4, 2, 1)};
  clear();
  move_pen(32000, -32000);
  run_art_steps(screen, steps);
  EXPECT_EQ(screen.pen, (Pen{-32536, 32536}));
  EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(ArtStepTest, AnArcWithoutAnAspectUsesTheScreensDefault) {
  constexpr ArtStep steps[] = {ellipse_default_aspect(0, 0, 10, 3),
                               arc_default_aspect(0, 40, 10, 3, 1.570796, 1.570796)};
  clear();
  move_pen(100, 50);
  run_art_steps(screen, steps);
  // Default aspect 214/256: the vertical radius of 10 is 8.
  EXPECT_EQ(screen.pixel(100, 42), 3);
  EXPECT_EQ(screen.pixel(100, 41), 0);
  EXPECT_EQ(screen.pixel(110, 50), 3);
  EXPECT_EQ(screen.pixel(100, 82), 3);  // the arc's single top point
  EXPECT_EQ(screen.pixel(110, 90), 0);
}

}  // namespace
}  // namespace toly::testing
