#include "app/title.hpp"

#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/primitives.hpp"
#include "media/tune_script.hpp"

namespace toly {
namespace {

constexpr int JET = 10;
constexpr int APPLE = 1;
constexpr int GLOBE = 7;

// The title word "TOL'Y" on the strip: t, o, l as small glyphs, the apostrophe as a wedge, y.
struct TitleLetter {
  std::string_view pen_move;
  int letter;
};
constexpr TitleLetter TITLE_LETTERS[] = {
    {"bm103,115", 20},
    {"bm142,115", 15},
    {"bm182,115", 12},
    {"bm222,115", 25},
};
constexpr std::string_view TITLE_WEDGE = "BM202,87c9r5m-5,+12l2m+3,-12bm+2,+2p9,9";

}  // namespace

void capture_jet_image(ProgramState& state) {
  Screen& screen = state.machine.screen;
  clear_screen(screen);
  draw_picture(screen, state.captions, JET);
  state.jet_image = get_block(screen, {170, 140}, {250, 172}, JET_IMAGE_STORAGE);
  clear_screen(screen);
}

void build_title_screen(ProgramState& state) {
  Screen& screen = state.machine.screen;
  clear_screen(screen);
  run_draw_script(screen, TITLE_FRAMES);
  draw_picture(screen, state.captions, APPLE);
  run_draw_script(screen, "BM220,105");
  draw_picture(screen, state.captions, GLOBE);
  state.captions.hide_caption = 0;
  run_draw_script(screen, "BM162,115");
  draw_medium_strip(screen);
  for (const TitleLetter& title_letter : TITLE_LETTERS) {
    run_draw_script(screen, title_letter.pen_move);
    draw_small_glyph(screen, title_letter.letter);
  }
  run_draw_script(screen, TITLE_WEDGE);
  set_colour(screen, 14, 0);
  move_text_cursor(screen, 21, 19);
  print_text(screen, "by", true);
  move_text_cursor(screen, 23, 13);
  print_text(screen, state.credit_line, true);
}

void play_title_tune(ProgramState& state) {
  for (const std::string_view tune : TITLE_TUNE) run_tune_script(state.machine, tune);
}

void show_title_sequence(ProgramState& state) {
  Screen& screen = state.machine.screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 1, 0);
  capture_jet_image(state);
  build_title_screen(state);
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 1);
  play_title_tune(state);
  clear_screen(screen);
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
}

void prepare_title_silently(ProgramState& state) {
  Screen& screen = state.machine.screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 1, 0);
  capture_jet_image(state);
  build_title_screen(state);
  // The tune's settings (its tempo, length and mode) stay for every later tune, so they are read
  // as the tune would set them; its notes are never queued.
  for (const std::string_view tune : TITLE_TUNE) tune_elements(state.machine.tune, tune);
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  clear_screen(screen);
}

}  // namespace toly
