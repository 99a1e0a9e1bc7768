// The telling features of the pictures O to Z: what a child has to see to know each object (the
// octopus's eight arms, the zebra's stripes, the wagon's wheels...), read back from the page.
#include "art/pictures_o_to_z.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <queue>
#include <set>
#include <vector>

#include "art/artwork_fixture.hpp"

namespace toly::testing {
namespace {

// Every position below is relative to the top-left corner of SHAPES's picture square.
class PictureFeatureTest : public PictureSquareTest {
 protected:
  Extent extent_of(int colour) const {
    return extent_around(SQUARE_X, SQUARE_Y, [colour](int c) { return c == colour; });
  }

  // The separate runs of `colours` along row dy, between columns left and right.
  int runs_in_row(const Colours& colours, int dy, int left = 0, int right = 99) const {
    int runs = 0;
    bool inside = false;
    for (int dx = left; dx <= right; ++dx) {
      const bool now = in(colours, dx, dy);
      runs += now && !inside;
      inside = now;
    }
    return runs;
  }
  int runs_in_column(const Colours& colours, int dx, int top = 0, int bottom = 99) const {
    int runs = 0;
    bool inside = false;
    for (int dy = top; dy <= bottom; ++dy) {
      const bool now = in(colours, dx, dy);
      runs += now && !inside;
      inside = now;
    }
    return runs;
  }
};

bool within(const Extent& inner, const Extent& outer) {
  return inner.pixels > 0 && inner.left >= outer.left && inner.right <= outer.right &&
         inner.top >= outer.top && inner.bottom <= outer.bottom;
}

TEST_F(PictureFeatureTest, OctopusHasEightArmsUnderItsHeadAndTwoRedEyes) {
  draw(OCTOPUS_RECIPE);
  // Light green fills the head and, each on its own, the eight arms hanging below it.
  std::vector<Extent> green = areas({10});
  ASSERT_EQ(green.size(), 9u);
  std::sort(green.begin(), green.end(),
            [](const Extent& a, const Extent& b) { return a.pixels > b.pixels; });
  const Extent& head_fill = green[0];
  for (std::size_t arm = 1; arm < green.size(); ++arm) {
    EXPECT_GT(green[arm].bottom, head_fill.bottom + 8);  // hangs well below the head
    EXPECT_GT(green[arm].bottom - green[arm].top, 10);   // long, not a speck
  }
  // Red shows only in the head, on both sides of its middle: the two eyes.
  const Extent head = extent_around(SQUARE_X, SQUARE_Y, [](int c) { return c == 10; });
  const int middle = (head.left + head.right) / 2;
  EXPECT_TRUE(within(extent_of(4), {head.left, head.right, head.top, 46, 1}));
  EXPECT_GT(runs_in_row({4}, extent_of(4).top + 2, 0, middle - 1), 0);
  EXPECT_GT(runs_in_row({4}, extent_of(4).top + 2, middle + 1, 99), 0);
}

TEST_F(PictureFeatureTest, PencilLeansFromItsEraserDownToARedLead) {
  draw(PENCIL_RECIPE);
  const Extent eraser = extent_of(12);
  const Extent band = extent_of(7);
  const Extent shaft = extent_of(14);
  EXPECT_LT(eraser.top, band.top);
  EXPECT_LT(band.bottom, shaft.bottom);
  EXPECT_GT(shaft.bottom - shaft.top, 40);  // a long yellow shaft
  // It leans: the eraser stands to the right of the point.
  EXPECT_GT(eraser.left, shaft.left + 20);
  // The lowest lit pixel is the red lead at the point.
  const Extent lit = lit_extent_around(SQUARE_X, SQUARE_Y);
  bool red_point = false;
  for (int dx = 0; dx < 100; ++dx) red_point |= pixel(dx, lit.bottom) == 4;
  EXPECT_TRUE(red_point);
}

TEST_F(PictureFeatureTest, QueenHasACrownHairToHerShouldersACollarAndAGown) {
  draw(QUEEN_RECIPE);
  const Extent crown = extent_of(14);
  // Red: four jewels on the crown and her lips below them.
  int jewels_on_crown = 0;
  Extent lips;
  for (const Extent& red : areas({4}, true)) {
    if (within(red, crown)) {
      ++jewels_on_crown;
    } else {
      lips = red;
    }
  }
  EXPECT_EQ(jewels_on_crown, 4);
  // Her face is the grey area round her lips, under the crown, with two blue eyes above the lips.
  Extent face;
  for (const Extent& grey : areas({7})) {
    if (within(lips, grey)) face = grey;
  }
  ASSERT_GT(face.pixels, 100);
  EXPECT_GT(face.top, crown.bottom);
  int eyes = 0;
  for (const Extent& blue : areas({9}, true)) eyes += within(blue, face) && blue.bottom < lips.top;
  EXPECT_EQ(eyes, 2);
  // Her hair falls on both sides of her face down past her chin to her shoulders.
  const int below_chin = face.bottom + 6;
  EXPECT_GT(runs_in_row({7}, below_chin, 0, face.left - 1), 0);
  EXPECT_GT(runs_in_row({7}, below_chin, face.right + 1, 99), 0);
  // The light cyan collar stands up behind her head, on both sides of it, close round her hair:
  // a high collar, taller than it is wide, not spread out beside her like wings. Below her chin
  // it shows again behind her neck, between her hair and her shoulders.
  const Extent hair = extent_of(7);
  std::vector<Extent> collar;
  for (const Extent& part : areas({11})) {
    if (part.pixels > 30) {
      collar.push_back(part);
    } else {
      EXPECT_GT(part.top, face.bottom);
      EXPECT_TRUE(within(part, hair));
    }
  }
  ASSERT_EQ(collar.size(), 2u);
  for (const Extent& side : collar) {
    EXPECT_TRUE(side.right < face.left || side.left > face.right);
    EXPECT_LT(side.top, face.bottom);
    EXPECT_GT(side.bottom - side.top, 2 * (side.right - side.left + 1));
    EXPECT_GE(side.left, hair.left - 8);
    EXPECT_LE(side.right, hair.right + 8);
  }
  // The light blue gown is a dress: shoulders and sleeves, a narrow waist and a skirt that
  // widens to its hem.
  const Extent gown = extent_of(9);
  int waist = 99;
  int waist_row = 0;
  for (int dy = face.bottom + 10; dy < gown.bottom - 10; ++dy) {
    if (width_of_row({9}, dy) < waist) {
      waist = width_of_row({9}, dy);
      waist_row = dy;
    }
  }
  EXPECT_GT(width_of_row({9}, gown.bottom - 1), 2 * waist);
  int sleeves = 0;
  for (int dy = face.bottom; dy < waist_row; ++dy)
    sleeves = std::max(sleeves, width_of_row({9}, dy));
  EXPECT_GT(sleeves, waist + 10);
  // A green pendant hangs in the middle of her chest.
  const Extent pendant = extent_of(2);
  EXPECT_GT(pendant.top, face.bottom);
  EXPECT_LT(pendant.bottom, waist_row);
  EXPECT_NEAR((pendant.left + pendant.right) / 2, (crown.left + crown.right) / 2, 2);
}

TEST_F(PictureFeatureTest, RingIsAClosedGoldBandWithAWhiteStoneOnTop) {
  draw(RING_RECIPE);
  const Extent band = extent_of(14);
  const int middle_x = (band.left + band.right) / 2;
  const int middle_y = (band.top + band.bottom) / 2;
  EXPECT_EQ(runs_in_row({14}, middle_y), 2);
  EXPECT_EQ(runs_in_column({14}, middle_x), 2);
  EXPECT_EQ(pixel(middle_x, middle_y), 0);  // the finger's hole
  const Extent stone = extent_of(15);
  EXPECT_LT(stone.top, band.top);
  EXPECT_NEAR((stone.left + stone.right) / 2, middle_x, 1);
}

TEST_F(PictureFeatureTest, ShoeHasAHeelAtTheBackAndAnArchUnderTheFront) {
  draw(SHOE_RECIPE);
  const Extent shoe = extent_of(6);
  EXPECT_GT(shoe.right - shoe.left, 2 * (shoe.bottom - shoe.top));  // long and low
  const int heel_row = shoe.bottom - 1;
  EXPECT_EQ(runs_in_row({6}, heel_row), 1);
  // The heel reaches down at the back only; under the toe the sole stands above it.
  int heel_right = 0;
  for (int dx = 0; dx < 100; ++dx) heel_right = pixel(dx, heel_row) == 6 ? dx : heel_right;
  EXPECT_LT(heel_right, shoe.left + (shoe.right - shoe.left) / 3);
  // The grey buckle sits on the strap, inside the brown shoe.
  EXPECT_TRUE(
      within(extent_of(7), {shoe.left - 1, shoe.right + 1, shoe.top - 1, shoe.bottom + 1, 1}));
}

TEST_F(PictureFeatureTest, TurtleHasItsShellOverTheUndersideAndItsHeadAndLegsOut) {
  draw(TURTLE_RECIPE);
  const Extent shell = extent_of(12);
  const Extent underside = extent_of(14);
  const Extent skin = extent_of(3);
  EXPECT_LT(shell.top, underside.top);
  EXPECT_LT(shell.bottom, underside.bottom);
  EXPECT_GT(skin.right, shell.right + 8);  // the head looks out in front of the shell
  EXPECT_EQ(runs_in_row({3}, underside.bottom + 4), 2) << "two legs stand under the shell";
  EXPECT_TRUE(within(extent_of(4), {shell.right, 99, 0, 99, 1})) << "the red eye is on the head";
}

TEST_F(PictureFeatureTest, VineClimbsWithLeavesOnStalksAndCurlingTendrils) {
  draw(VINE_RECIPE);
  const std::vector<Extent> leaves = areas({2, 10}, true);  // each leaf with its stalk
  EXPECT_EQ(leaves.size(), 5u);
  const std::vector<Extent> stems = areas({6}, true);
  ASSERT_EQ(stems.size(), 1u);                    // the tendrils grow out of the stem
  EXPECT_GT(stems[0].bottom - stems[0].top, 60);  // it climbs up most of the square
  // Every leaf hangs on the stem by its stalk: stem, tendrils and leaves are one plant.
  EXPECT_EQ(areas({2, 6, 10}, true).size(), 1u);
  int left_leaves = 0;
  const int stem_middle = (stems[0].left + stems[0].right) / 2;
  for (const Extent& leaf : leaves) left_leaves += leaf.right < stem_middle;
  EXPECT_GE(left_leaves, 2);  // leaves on both sides
  EXPECT_GE(static_cast<int>(leaves.size()) - left_leaves, 2);
  // The tendrils and the tip curl round: a column crosses a spiral again and again.
  int curls = 0;
  for (int dx = 0; dx < 100; ++dx) curls += runs_in_column({6}, dx) >= 4;
  EXPECT_GT(curls, 2);
}

TEST_F(PictureFeatureTest, WagonIsAnOpenBoxOnTwoEqualWheelsWithALongPullHandle) {
  draw(WAGON_RECIPE);
  const std::vector<Extent> wheels = areas({15});
  ASSERT_EQ(wheels.size(), 2u);
  const std::vector<Extent> hubs = areas({1});
  ASSERT_EQ(hubs.size(), 2u);
  const Extent body = extent_of(12);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(within(hubs[static_cast<std::size_t>(i)],
                       {wheels[0].left, wheels[1].right, wheels[0].top, wheels[0].bottom, 1}));
    EXPECT_GT(wheels[static_cast<std::size_t>(i)].bottom, body.bottom);  // under the box
  }
  // Both wheels are the same size.
  EXPECT_EQ(wheels[0].right - wheels[0].left, wheels[1].right - wheels[1].left);
  EXPECT_EQ(wheels[0].bottom - wheels[0].top, wheels[1].bottom - wheels[1].top);
  // The top is open: above the light red side the red inside shows within the rim, across most
  // of the box.
  const Extent edges = extent_of(11);
  Extent side;
  for (const Extent& area : areas({12})) side = area.pixels > side.pixels ? area : side;
  bool inside = false;
  for (const Extent& red : areas({4})) {
    inside |= red.bottom < side.top && red.right - red.left > (side.right - side.left) / 2;
  }
  EXPECT_TRUE(inside);
  // The long yellow pull handle reaches out in front of the light cyan edges of the box and up
  // above them, to a light red grip at its top end.
  const Extent handle = extent_of(14);
  EXPECT_GE(handle.left, edges.right);
  EXPECT_GT(handle.right, edges.right + 10);
  EXPECT_GT(handle.bottom - handle.top, 30);
  bool grip = false;
  for (const Extent& red : areas({12}, true)) {
    grip |= red.bottom < edges.top && red.left <= handle.right && red.right >= handle.right;
  }
  EXPECT_TRUE(grip);
}

TEST_F(PictureFeatureTest, XylophoneBarsGetShorterFromLeftToRight) {
  draw(XYLOPHONE_RECIPE);
  int previous_left = -1;
  int previous_length = 100;
  for (const int colour : {5, 1, 9, 3, 2, 7}) {
    SCOPED_TRACE(colour);
    const std::vector<Extent> bar = areas({colour});
    ASSERT_EQ(bar.size(), 1u);  // one solid bar
    EXPECT_EQ(bar[0].pixels, (bar[0].right - bar[0].left + 1) * (bar[0].bottom - bar[0].top + 1));
    EXPECT_GT(bar[0].left, previous_left);
    EXPECT_LT(bar[0].bottom - bar[0].top, previous_length);
    previous_left = bar[0].right;
    previous_length = bar[0].bottom - bar[0].top;
  }
  EXPECT_GT(count_colour(13), 0);  // the mallet's head
}

TEST_F(PictureFeatureTest, YoYoHangsOnAStringFromAboveTheSquare) {
  draw(YO_YO_RECIPE);
  const Extent face = extent_of(10);
  const Extent hub = extent_of(14);
  EXPECT_TRUE(within(hub, face));
  EXPECT_GT(extent_of(9).right, face.right);  // the rims show beside the face
  int string_column = -1;
  for (int dx = 0; dx < 100; ++dx) string_column = pixel(dx, -1) != 0 ? dx : string_column;
  ASSERT_GE(string_column, 0) << "the string reaches the row above the square";
  EXPECT_EQ(runs_in_column({7}, string_column, -1, face.top - 2), 1);  // unbroken
}

TEST_F(PictureFeatureTest, ZebraHasBlackStripesAcrossItsWhiteNeckAndTwoEars) {
  draw(ZEBRA_RECIPE);
  const Extent zebra = extent_of(15);
  // Down every column of the neck, black stripes cut the white again and again.
  int striped_columns = 0;
  for (int dx = 60; dx < 90; ++dx) {
    striped_columns += runs_in_column({0}, dx, 45, zebra.bottom - 2) >= 3 &&
                       runs_in_column({15}, dx, 45, zebra.bottom - 2) >= 3;
  }
  EXPECT_GT(striped_columns, 15);
  // The face is striped too, from its front edge back towards the neck.
  int face_edge = 0;
  while (face_edge < 60 && pixel(face_edge, 40) != 15) ++face_edge;
  EXPECT_GE(runs_in_row({0}, 40, face_edge, face_edge + 40), 3);
  EXPECT_EQ(runs_in_row({7, 15}, zebra.top + 3), 2) << "two ears";
}

}  // namespace
}  // namespace toly::testing
