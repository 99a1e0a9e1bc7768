// The telling features of the pictures C to N: what a child has to see to know each object (the
// cat's ears and whiskers, the duck on its water, the elephant's trunk and ears...), read back
// from the page where SHAPES draws them.
#include "art/pictures_c_to_n.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <set>
#include <vector>

#include "art/artwork_fixture.hpp"

namespace toly::testing {
namespace {

class PictureLookTest : public PictureSquareTest {
 protected:
  Extent extent_of(const Colours& colours) const {
    return extent_around(SQUARE_X, SQUARE_Y, [&](int c) { return colours.count(c) != 0; });
  }
  // The same, counting only the pixels from column left to right and from row top to bottom.
  Extent extent_in(const Colours& colours, int left, int right, int top = 0,
                   int bottom = 99) const {
    Extent extent;
    for (int dy = top; dy <= bottom; ++dy) {
      for (int dx = left; dx <= right; ++dx) {
        if (!in(colours, dx, dy)) continue;
        extent.left = std::min(extent.left, dx);
        extent.right = std::max(extent.right, dx);
        extent.top = std::min(extent.top, dy);
        extent.bottom = std::max(extent.bottom, dy);
        ++extent.pixels;
      }
    }
    return extent;
  }
  int runs_in_row(const Colours& colours, int dy, int left = 0, int right = 99) const {
    int runs = 0;
    for (int dx = left; dx <= right; ++dx) runs += in(colours, dx, dy) && !in(colours, dx - 1, dy);
    return runs;
  }
  int runs_in_column(const Colours& colours, int dx, int top = 0, int bottom = 99) const {
    int runs = 0;
    for (int dy = top; dy <= bottom; ++dy) runs += in(colours, dx, dy) && !in(colours, dx, dy - 1);
    return runs;
  }
  // The 4-connected areas of `colours` in the picture square, largest first.
  std::vector<Extent> largest_areas(const Colours& colours) const {
    std::vector<Extent> found = areas(colours);
    std::sort(found.begin(), found.end(),
              [](const Extent& a, const Extent& b) { return a.pixels > b.pixels; });
    return found;
  }
};

int middle(const Extent& e) {
  return (e.left + e.right) / 2;
}

TEST_F(PictureLookTest, CatHasTwoPointedEarsGreenEyesWhiskersAndATail) {
  draw(CAT_RECIPE);
  const Extent fur = extent_of({14});
  // Near the top only the two ears show, apart from each other.
  EXPECT_EQ(runs_in_row({14, 7, 12}, fur.top + 3), 2);
  // Two green eyes at one height, one each side of the face's middle, the pink nose between
  // them and below.
  const int face_middle = middle(extent_of({10}));
  const Extent left_eye = extent_in({10}, 0, face_middle - 3);
  const Extent right_eye = extent_in({10}, face_middle + 3, 99);
  ASSERT_GT(left_eye.pixels, 0);
  ASSERT_GT(right_eye.pixels, 0);
  EXPECT_EQ(left_eye.top, right_eye.top);
  EXPECT_EQ(extent_of({10}).pixels, left_eye.pixels + right_eye.pixels);
  const Extent nose = extent_in({12}, left_eye.right + 1, right_eye.left - 1);
  ASSERT_GT(nose.pixels, 0);
  EXPECT_GT(nose.top, left_eye.bottom);
  EXPECT_LT(nose.bottom, fur.top + 40);
  // Whiskers: at the nose's height grey strokes stick out of the face on both sides.
  const int row = nose.top + 2;
  int face_left = 99;
  int face_right = 0;
  for (int dx = 0; dx < 100; ++dx) {
    if (pixel(dx, row) != 14) continue;
    face_left = std::min(face_left, dx);
    face_right = std::max(face_right, dx);
  }
  int grey_left = 0;
  int grey_right = 0;
  for (int dy = row - 6; dy <= row + 6; ++dy) {
    for (int dx = 0; dx < 100; ++dx) {
      if (pixel(dx, dy) != 7) continue;
      grey_left += dx < face_left - 3;
      grey_right += dx > face_right + 3;
    }
  }
  EXPECT_GE(grey_left, 8);
  EXPECT_GE(grey_right, 8);
  // The tail stands beside the sitting body.
  EXPECT_EQ(runs_in_row({14}, fur.bottom - 12), 2);
}

TEST_F(PictureLookTest, DuckSwimsOnWavyBlueWaterWithItsBillInFront) {
  draw(DUCK_RECIPE);
  const Extent body = extent_of({7});
  const Extent water = extent_of({1});
  const Extent bill = extent_of({12});
  // The water lies under the duck, reaching past it on both sides; the duck sits in it.
  EXPECT_LT(water.left, body.left);
  EXPECT_GT(water.right, body.right);
  EXPECT_GE(body.bottom, water.top);
  EXPECT_GT(water.bottom, body.bottom + 4);
  // The water's edge is a row of waves: along its top row it shows only the wave crests.
  EXPECT_GE(runs_in_row({1}, water.top), 7);
  // The bill points forward (left) from the top of the duck.
  EXPECT_LT(bill.left, body.left - 4);
  EXPECT_LT(bill.bottom, body.top + (body.bottom - body.top) / 3);
}

TEST_F(PictureLookTest, ElephantHasBigEarsOnBothSidesAHangingTrunkAndTwoTusks) {
  draw(ELEPHANT_RECIPE);
  // White areas: the head with its trunk, and one ear on each side of it.
  const std::vector<Extent> white = largest_areas({15});
  ASSERT_GE(white.size(), 3u);
  const Extent& head = white[0];
  const Extent& ear_a = white[1];
  const Extent& ear_b = white[2];
  const Extent& left_ear = ear_a.left < ear_b.left ? ear_a : ear_b;
  const Extent& right_ear = ear_a.left < ear_b.left ? ear_b : ear_a;
  EXPECT_LT(left_ear.right, middle(head) - 8);
  EXPECT_GT(right_ear.left, middle(head) + 8);
  EXPECT_GT(left_ear.bottom - left_ear.top, 20);  // big ears, not specks
  EXPECT_GT(right_ear.bottom - right_ear.top, 20);
  // The trunk hangs well below the ears.
  EXPECT_GT(extent_of({15}).bottom, std::max(left_ear.bottom, right_ear.bottom) + 12);
  // One yellow tusk on each side of the trunk, under the eyes.
  const std::vector<Extent> tusks = largest_areas({14});
  ASSERT_EQ(tusks.size(), 2u);
  EXPECT_NE(tusks[0].left < middle(head), tusks[1].left < middle(head));
  const Extent eyes = extent_of({3});
  EXPECT_EQ(largest_areas({3}).size(), 2u);
  EXPECT_LT(eyes.bottom, std::min(tusks[0].top, tusks[1].top));
}

TEST_F(PictureLookTest, FishIsDrawnInLinesWithAFannedTailARedEyeAndAMouthInFront) {
  draw(FISH_RECIPE);
  const Extent lit = lit_extent_around(SQUARE_X, SQUARE_Y);
  // All lines: only the eye is painted, so no colour covers a large area.
  for (int colour = 1; colour < 16; ++colour) {
    for (const Extent& area : largest_areas({colour})) EXPECT_LT(area.pixels, 120) << colour;
  }
  // The tail at the right splits into an upper and a lower fin tip.
  EXPECT_EQ(runs_in_column({10, 14}, lit.right - 1), 2);
  // Red: the mouth at the very front and the eye behind it, in the upper half.
  const Extent body = extent_of({10});
  const Extent all_red = extent_of({4});
  EXPECT_LE(all_red.left, lit.left + 12);
  bool eye_found = false;
  for (const Extent& area : largest_areas({4})) {
    eye_found |= area.left > all_red.left + 6 && area.bottom < (body.top + body.bottom) / 2;
  }
  EXPECT_TRUE(eye_found);
  // Scales in grey and cyan inside the body.
  EXPECT_GT(extent_of({7}).pixels, 10);
  EXPECT_GT(extent_of({3}).pixels, 10);
}

TEST_F(PictureLookTest, GlobeIsABlueBallWithGreenLandInAHolderOnAWhiteFoot) {
  draw(GLOBE_RECIPE);
  const Extent sea = extent_of({1});
  const Extent land = extent_of({2});
  const Extent foot = extent_of({15});
  const Extent holder = extent_of({7});
  EXPECT_GT(sea.pixels, land.pixels);
  EXPECT_GE(land.left, sea.left);
  EXPECT_LE(land.right, sea.right);
  // At least three lands, each of its own shape.
  const std::vector<Extent> lands = largest_areas({2});
  ASSERT_GE(lands.size(), 3u);
  for (std::size_t a = 0; a < lands.size(); ++a) {
    for (std::size_t b = a + 1; b < lands.size(); ++b) {
      EXPECT_FALSE(lands[a].right - lands[a].left == lands[b].right - lands[b].left &&
                   lands[a].bottom - lands[a].top == lands[b].bottom - lands[b].top)
          << a << " and " << b;
    }
  }
  // The sea runs round the lands: no part of the ball is left unpainted.
  for (int dy = sea.top; dy <= sea.bottom; ++dy) {
    for (int dx = sea.left; dx <= sea.right; ++dx) {
      const double x = (dx - (sea.left + sea.right) / 2.0) / ((sea.right - sea.left) / 2.0);
      const double y = (dy - (sea.top + sea.bottom) / 2.0) / ((sea.bottom - sea.top) / 2.0);
      if (x * x + y * y < 0.8) {
        EXPECT_NE(pixel(dx, dy), 0) << dx << ", " << dy;
      }
    }
  }
  // The holder curves round the right of the ball; the foot stands below it.
  EXPECT_GT(holder.right, sea.right + 3);
  EXPECT_GT(foot.top, sea.bottom + 8);
  EXPECT_GT(foot.right - foot.left, 20);
  EXPECT_NEAR(middle(foot), middle(sea), 2);
  // The tilted axis pokes out at both poles: high above the ball to the upper right, and below
  // the ball to the lower left, well left of the stand.
  const Extent lit = lit_extent_around(SQUARE_X, SQUARE_Y);
  EXPECT_LT(lit.top, sea.top - 5);
  EXPECT_GT(extent_in({7}, 0, 99, lit.top, lit.top).left, middle(sea) + 8);
  EXPECT_LT(extent_in({7}, 0, 99, sea.bottom + 1, foot.top - 1).left, middle(sea) - 14);
}

TEST_F(PictureLookTest, HatHasACrownOnAWideBrimAYellowBandABuckleAndAFeather) {
  draw(HAT_RECIPE);
  const Extent blue = extent_of({1, 9});
  const Extent band = extent_of({14});
  const Extent buckle = extent_of({6});
  const Extent feather = extent_of({15});
  // The brim, low down, is more than twice as wide as the crown above it.
  const int crown_row = blue.top + 12;
  const int brim_row = blue.bottom - 6;
  EXPECT_GT(width_of_row({1, 9}, brim_row), 2 * width_of_row({1, 9}, crown_row));
  // The band goes round the bottom of the crown, the buckle on its front.
  EXPECT_GT(band.top, crown_row);
  EXPECT_LT(band.bottom, brim_row);
  EXPECT_GE(buckle.left, band.left);
  EXPECT_LE(buckle.right, band.right);
  EXPECT_NEAR(middle(buckle), middle(band), 1);
  // The feather sticks up from the band, higher than the crown.
  EXPECT_LT(feather.top, blue.top);
  EXPECT_GE(feather.bottom, band.top - 2);
}

TEST_F(PictureLookTest, IceCreamHasAPinkScoopOnAWhiteScoopOnANarrowingCone) {
  draw(ICE_CREAM_RECIPE);
  const Extent pink = extent_of({13});
  const Extent white = extent_of({15});
  const Extent cherry = extent_of({4});
  const Extent cone = extent_in({6}, 0, 99, cherry.bottom + 1);  // below the cherry's brown stalk
  EXPECT_LT(pink.top, white.top);
  EXPECT_LT(white.top, cone.top);
  EXPECT_LT(white.bottom, cone.bottom);
  // The cone comes to a point: wide under the scoops, narrow at the bottom.
  EXPECT_GT(width_of_row({6, 14}, cone.top + 2), 3 * width_of_row({6, 14}, cone.bottom - 4));
  EXPECT_GT(cone.bottom - cone.top, 20);
  // The cherry sits on the very top.
  EXPECT_LE(cherry.bottom, pink.top + 2);
  EXPECT_NEAR(middle(cherry), middle(pink), 2);
}

TEST_F(PictureLookTest, LockHasAnArchedShackleOnABlueBodyWithAKeyhole) {
  draw(LOCK_RECIPE);
  const Extent shackle = extent_of({12});
  const Extent front = extent_of({1});
  const Extent side = extent_of({6});
  const Extent top = extent_of({5});
  // The shackle is an arch: two posts, with the page showing between them.
  const int post_row = shackle.bottom - 3;
  EXPECT_EQ(runs_in_row({12}, post_row), 2);
  EXPECT_EQ(pixel(middle(shackle), post_row), 0);
  EXPECT_EQ(runs_in_column({12}, middle(shackle)), 1);  // closed over the top
  EXPECT_LT(shackle.top, top.top);
  // The body: a blue front, its brown side to the right, its magenta top above.
  EXPECT_GE(side.left, front.right - 1);
  EXPECT_LT(top.bottom, front.top + 2);
  // A black keyhole inside the front.
  bool keyhole = false;
  for (const Extent& hole : largest_areas({0})) {
    keyhole |= hole.left > front.left && hole.right < front.right && hole.top > front.top &&
               hole.bottom < front.bottom && hole.pixels >= 10;
  }
  EXPECT_TRUE(keyhole);
}

TEST_F(PictureLookTest, MopIsALongHandleOnAFullHeadOfStrandsWithASmallerBucketBehind) {
  draw(MOP_RECIPE);
  const Extent puddle = extent_of({1});
  const Extent clamp = largest_areas({6}).front();
  const Extent strands = extent_in({15}, 0, 99, clamp.bottom + 1);
  const Extent water = largest_areas({9}).front();  // more than the shine on the puddle
  Extent bucket;                                    // the grey area round the water
  for (const Extent& grey : largest_areas({7})) {
    if (grey.left <= water.left && grey.right >= water.right && grey.bottom > water.bottom) {
      bucket = grey;
    }
  }
  // The brown clamp holds the strands, which fan out wide, full and parted in grey, with the one
  // yellow strand among them, down into the puddle.
  EXPECT_EQ(clamp.bottom + 1, strands.top);
  EXPECT_GT(strands.right - strands.left, 3 * (clamp.right - clamp.left));
  EXPECT_GE(runs_in_row({7, 14}, (strands.top + strands.bottom) / 2, strands.left, strands.right),
            6);
  EXPECT_GT(extent_of({14}).pixels, 0);
  EXPECT_GE(strands.bottom, puddle.top);
  EXPECT_GT(strands.pixels, 600);
  // A long grey handle rises from the clamp nearly to the top of the picture.
  const Extent handle = extent_in({7}, 0, water.left - 4, 0, clamp.top);
  EXPECT_GT(clamp.top - handle.top, 30);
  EXPECT_LE(handle.top, 6);
  // The bucket is the smaller thing and stands further back: narrower than half the strands, its
  // bottom well above theirs, its light blue water inside its rim.
  EXPECT_LT(bucket.right - bucket.left, (strands.right - strands.left) / 2);
  EXPECT_LT(bucket.bottom, strands.bottom - 10);
  EXPECT_GT(bucket.left, clamp.right);
  EXPECT_GE(water.left, bucket.left);
  EXPECT_LE(water.right, bucket.right);
}

TEST_F(PictureLookTest, NailHasAFlatRoundHeadGripRingsALongSmoothShankAndASharpPoint) {
  draw(NAIL_RECIPE);
  const Extent nail = lit_extent_around(SQUARE_X, SQUARE_Y);
  const Colours metal = {7, 11, 15};
  const int middle_row = (nail.top + nail.bottom) / 2;
  const int shank_width = width_of_row(metal, middle_row);
  const Extent shank = extent_in(metal, 0, 99, middle_row, middle_row);
  // The flat round head stands out well beyond the shank on both sides.
  const Extent head = extent_in(metal, 0, 99, nail.top + 3, nail.top + 3);
  EXPECT_LE(head.left, shank.left - 3);
  EXPECT_GE(head.right, shank.right + 3);
  // Long and thin: on the screen, whose pixels are taller than wide, over 12 shank widths.
  EXPECT_GT(nail.bottom - nail.top, 10 * shank_width);
  // Under the head the nail keeps one width, its outline smooth, down to the point: the grip
  // rings lie inside the shank, where a screw's thread would stand out of it.
  int under_head = nail.top + 3;
  while (under_head < nail.bottom && width_of_row(metal, under_head) > shank_width) ++under_head;
  int smooth_end = under_head;
  while (width_of_row(metal, smooth_end + 1) == shank_width) ++smooth_end;
  EXPECT_GT(smooth_end - under_head, 50);
  // Three grip rings, close together right under the head, and none further down.
  EXPECT_EQ(runs_in_column({11}, middle(nail), under_head + 1, under_head + 9), 3);
  EXPECT_EQ(runs_in_column({11}, middle(nail), under_head + 10, smooth_end), 0);
  // Then the nail narrows evenly on both sides to a sharp point in line with the shank.
  EXPECT_LE(width_of_row(metal, nail.bottom), 1);
  EXPECT_LT(width_of_row(metal, nail.bottom - 8), shank_width);
  for (int dy = smooth_end + 1; dy <= nail.bottom; ++dy) {
    const Extent point = extent_in(metal, 0, 99, dy, dy);
    EXPECT_EQ(point.left + point.right, shank.left + shank.right) << dy;
  }
}

}  // namespace
}  // namespace toly::testing
