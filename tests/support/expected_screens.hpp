// The screens the game should show, composed step by step from the artwork and the screen
// services, to compare with what the real program put on its pages.
#pragma once

#include <memory>

#include "app/menu.hpp"
#include "app/title.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/primitives.hpp"
#include "media/screen.hpp"

namespace toly::testing {

inline std::unique_ptr<Screen> graphics_screen() {
  auto screen = std::make_unique<Screen>();
  set_screen_mode(*screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  return screen;
}

// The title screen: frames, apple, globe, strip, "t", "o", "l", wedge, "y", "by" and the credit.
inline GraphicsPage expected_title(const char* credit_line) {
  auto screen = graphics_screen();
  CaptionControl hidden{1, 1, 1};
  run_draw_script(*screen, TITLE_FRAMES);
  draw_picture(*screen, hidden, 1);
  run_draw_script(*screen, "BM220,105");
  draw_picture(*screen, hidden, 7);
  run_draw_script(*screen, "BM162,115");
  draw_medium_strip(*screen);
  const std::pair<const char*, int> letters[] = {
      {"bm103,115", 20}, {"bm142,115", 15}, {"bm182,115", 12}, {"bm222,115", 25}};
  for (const auto& [move, letter] : letters) {
    run_draw_script(*screen, move);
    draw_small_glyph(*screen, letter);
  }
  run_draw_script(*screen, "BM202,87c9r5m-5,+12l2m+3,-12bm+2,+2p9,9");
  set_colour(*screen, 14);
  move_text_cursor(*screen, 21, 19);
  print_text(*screen, "by", true);
  move_text_cursor(*screen, 23, 13);
  print_text(*screen, credit_line, true);
  return screen->written();
}

// A page of the menu before its labels: the three frames and the title, in the labels' colour.
inline std::unique_ptr<Screen> expected_menu_frame() {
  auto screen = graphics_screen();
  draw_box(*screen, {1, 1}, {319, 198}, 4);
  draw_box(*screen, {3, 3}, {316, 194}, 9);
  draw_box(*screen, {6, 6}, {313, 192}, 14);
  set_colour(*screen, 14);
  move_text_cursor(*screen, 1, 13);
  print_text(*screen, "  MENU SCREEN  ", true);
  return screen;
}

// The menu with the box cursor, a colour-5 outline, at (box_x, box_y).
inline GraphicsPage expected_menu(int box_x, int box_y) {
  auto screen = expected_menu_frame();
  const std::tuple<int, int, const char*> labels[] = {
      {5, 5, "   SHAPES   "},   {5, 22, "  KEY CHASE "}, {10, 5, "  down - UP "},
      {10, 22, "  UP - down "}, {15, 5, "  shapes  ? "}, {15, 22, "  SHAPES  ? "},
      {20, 5, "  missing ? "},  {20, 22, "  MISSING ? "}};
  for (const auto& [row, column, label] : labels) {
    move_text_cursor(*screen, row, column);
    print_text(*screen, label, true);
  }
  draw_box(*screen, {box_x, box_y}, {box_x + 100, box_y + 20}, 5);
  return screen->written();
}

inline GraphicsPage as_page(const std::vector<unsigned char>& bytes) {
  GraphicsPage page{};
  if (bytes.size() == page.size()) std::copy(bytes.begin(), bytes.end(), page.begin());
  return page;
}

// The first pixel where two pages differ, for a readable failure.
inline std::string first_difference(const GraphicsPage& actual, const GraphicsPage& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return "first difference at (" + std::to_string(i % 320) + ", " + std::to_string(i / 320) +
             "): " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
    }
  }
  return "pages equal";
}

}  // namespace toly::testing
