#include "app/title.hpp"

#include <gtest/gtest.h>

#include "art/picture_catalogue.hpp"
#include "media/primitives.hpp"
#include "support/expected_screens.hpp"

namespace toly {
namespace {

TEST(JetImageTest, HoldsTheWholeJetAndNothingElse) {
  auto state = std::make_unique<ProgramState>();
  Screen& screen = state->machine.screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  // Something on the page before the capture must not end up in the image.
  draw_box(screen, {0, 0}, {319, 199}, 14);
  draw_box(screen, {170, 140}, {250, 172}, 14);
  state->captions.hide_caption = 1;
  capture_jet_image(*state);
  const BlockImage& jet = state->jet_image;
  ASSERT_EQ(jet.width, 81);
  ASSERT_EQ(jet.height, 33);

  auto alone = testing::graphics_screen();
  draw_picture(*alone, CaptionControl{1, 1, 1}, 10);
  int inside = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int colour = alone->pixel(x, y);
      const bool in_image = x >= 170 && x <= 250 && y >= 140 && y <= 172;
      if (in_image) {
        EXPECT_EQ(jet.pixels[static_cast<std::size_t>((y - 140) * 81 + x - 170)], colour)
            << x << "," << y;
        inside += colour != 0;
      } else {
        EXPECT_EQ(colour, 0) << "the jet reaches outside its image at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(inside, 300);
  // The page is left cleared for the title screen.
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(screen.pixel(x, y), 0);
}

TEST(TitleScreenTest, TheFramesAreWhiteMagentaAndYellowFromTheEdgeIn) {
  auto state = std::make_unique<ProgramState>();
  Screen& screen = state->machine.screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 1, 0);
  state->captions.hide_caption = 1;
  build_title_screen(*state);
  EXPECT_EQ(state->captions.hide_caption, 0);
  // The long lines lie 5 pixels inside each frame's outer rectangle.
  EXPECT_EQ(screen.pixel(160, 6), 15);
  EXPECT_EQ(screen.pixel(160, 7), 13);
  EXPECT_EQ(screen.pixel(160, 8), 14);
  EXPECT_EQ(screen.pixel(6, 100), 15);
  EXPECT_EQ(screen.pixel(7, 100), 13);
  EXPECT_EQ(screen.pixel(8, 100), 14);
  EXPECT_EQ(screen.pixel(314, 100), 15);
  EXPECT_EQ(screen.pixel(313, 100), 13);
  EXPECT_EQ(screen.pixel(312, 100), 14);
  EXPECT_EQ(screen.pixel(1, 100), 0);  // the outer edge only has the corners' short strokes
  // The small corner squares close along the outer edges.
  EXPECT_EQ(screen.pixel(3, 1), 15);
  EXPECT_EQ(screen.pixel(317, 199), 15);
}

}  // namespace
}  // namespace toly
