// The reward of the letter match game: the found letter in both cases on the writing strip,
// between two smiling faces, "  THAT'S RIGHT !!!!" below, and the right-answer tune with the jet.
#include <array>

#include "activities/activities.hpp"
#include "activities/answer_tunes.hpp"
#include "activities/answers.hpp"
#include "art/art_step.hpp"
#include "art/glyphs.hpp"
#include "media/draw_script.hpp"

namespace toly {
namespace {

// One face, from its centre at the Pen: the yellow head, two black eyes, a smile of three red
// arcs one pixel apart; then the Pen moves on to the next face's place, 240 right and 20 down of
// the last arc's centre.
// clang-format off
constexpr ArtStep FACE_RECIPE[] = {
    ellipse(0, 0, 28, 14, 1),                draw("P14,14"),
    ellipse(-13, -8, 5, 0, 1),               draw("P0,0"),
    ellipse(26, 0, 5, 0, 1),                 draw("P0,0"),
    arc(-13, -12, 40, 4, 4.2, 5.2, 1),
    arc(0, -1, 40, 4, 4.2, 5.2, 1),
    arc(0, -1, 40, 4, 4.2, 5.2, 1),
    draw("bm+240,+20"),
};
// clang-format on
constexpr int FACE_COUNT = 2;

}  // namespace

void show_letter_match_praise(Context& context, float target_letter) {
  Screen& screen = context.machine.screen;
  // Nothing on the praise and the jet's flight takes a tap.
  context.machine.keyboard.buffer.take_taps(false);
  clear_screen(screen);
  run_draw_script(screen, "BM162,115");
  draw_medium_strip(screen);
  run_draw_script(screen, "bm133,115");
  draw_capital_glyph(screen, target_letter);
  run_draw_script(screen, "bm188,115");
  draw_small_glyph(screen, target_letter);
  run_draw_script(screen, "bm38,100");
  for (int face = 1; face <= FACE_COUNT; ++face) run_art_steps(screen, FACE_RECIPE);
  set_colour(screen, 13);
  print_at(screen, 22, 11, "  THAT'S RIGHT !!!!");
  context.say_praise(context.sentences().match_praise, target_letter);
  play_right_answer_tune(context);
}

}  // namespace toly
