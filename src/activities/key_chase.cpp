// KEY CHASE: a random capital on the writing strip; the child presses its key, in either case.
// A right key is praised with the small letter, the letter's picture and the jet; any other key
// asks again for the same letter. A tap anywhere says the question again.
#include "activities/activities.hpp"
#include "activities/answer_tunes.hpp"
#include "activities/answers.hpp"
#include "activities/speech_table.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/keyboard.hpp"

namespace toly {
namespace {

// The first round follows the child's Enter on the menu; every later one the game's own progress
// after the praise, whose words it lets end.
void start_round(ProgramState& state, SpeechTurn turn) {
  Screen& screen = state.machine.screen;
  state.machine.keyboard.buffer.take_taps(true);
  clear_screen(screen);  // also puts the Pen at the centre, (160, 100)
  reseed_from_clock(state.machine);
  state.chase_letter = random_whole_number(state.machine, 26);
  set_colour(screen, 14);
  print_at(screen, 23, 10, "PRESS THE LETTER :");
  run_draw_script(screen, "BM+55,-0");
  draw_medium_strip(screen);
  run_draw_script(screen, "BM190,100");
  draw_capital_glyph(screen, state.chase_letter);
  say(state, speech::CHASE_ROUND, state.chase_letter, turn);
}

void praise(ProgramState& state) {
  Screen& screen = state.machine.screen;
  // Nothing on the praise and the jet's flight takes a tap.
  state.machine.keyboard.buffer.take_taps(false);
  run_draw_script(screen, "BM250,100");
  draw_small_glyph(screen, state.chase_letter);
  run_draw_script(screen, "BM 15,40");
  state.captions.caption_row = 19;
  state.captions.caption_column = 7;
  set_colour(screen, 13);
  print_at(screen, 23, 8, "     THAT'S RIGHT !!!!");
  set_colour(screen, 4);  // the caption's colour
  draw_picture(screen, state.captions, state.chase_letter);
  say_praise(state, speech::CHASE_RIGHT, state.chase_letter);
  play_right_answer_tune(state);
}

}  // namespace

void run_key_chase(ProgramState& state) {
  for (SpeechTurn turn = SpeechTurn::CUT;; turn = SpeechTurn::AFTER) {
    start_round(state, turn);
    for (;;) {
      const KeyOrTap input = wait_key_or_tap(state.machine);
      if (input.key.empty()) {
        say(state, speech::CHASE_ROUND, state.chase_letter);
        continue;
      }
      const int key_code = key_code_of(input.key);
      if (key_code == ESCAPE_KEY) {
        state.captions.hide_caption = 0;
        return;
      }
      if (letter_of_key_code(key_code) == state.chase_letter) {
        praise(state);
        break;
      }
      show_try_again(state, speech::CHASE_TRY_AGAIN, state.chase_letter);
      set_colour(state.machine.screen, 14);
      print_at(state.machine.screen, 23, 10, "PRESS THE LETTER :");
    }
  }
}

}  // namespace toly
