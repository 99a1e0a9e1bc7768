// KEY CHASE: a random capital on the writing strip; the child presses its key, in either case.
// A right key is praised with the small letter, the letter's picture and the jet; any other key
// asks again for the same letter. A tap anywhere says the question again.
#include <string>

#include "activities/activities.hpp"
#include "activities/answer_tunes.hpp"
#include "activities/answers.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"

namespace toly {
namespace {

// The first round follows the child's Enter on the menu; every later one the game's own progress
// after the praise, whose words it lets end.
void start_round(Context& context, KeyChaseState& state, SpeechTurn turn) {
  Screen& screen = context.machine.screen;
  context.machine.keyboard.buffer.take_taps(true);
  clear_screen(screen);  // also puts the Pen at the centre, (160, 100)
  reseed_from_clock(context.machine);
  state.chase_letter = round_letter(context);
  set_colour(screen, 14);
  print_at(screen, 23, 10, "PRESS THE LETTER :");
  run_draw_script(screen, "BM+55,-0");
  draw_medium_strip(screen);
  run_draw_script(screen, "BM190,100");
  draw_capital_glyph(screen, state.chase_letter);
  context.say(context.sentences().chase_round, state.chase_letter, turn);
  state.first_try = true;
  state.asked_at = question_time(context.machine);
}

// Every key but Escape answers the round's letter.
bool keep_answer(Context& context, KeyChaseState& state, const std::string& key) {
  const bool right = letter_of_key_code(key_code_of(key)) == state.chase_letter;
  context.record({.activity = JournalActivity::KEY_CHASE,
                  .asked = truncate_to_integer(state.chase_letter),
                  .given = given_text(key),
                  .right = right,
                  .first_try = state.first_try,
                  .milliseconds = milliseconds_since(context.machine, state.asked_at)});
  state.first_try = false;
  return right;
}

void praise(Context& context, const KeyChaseState& state) {
  Screen& screen = context.machine.screen;
  // Nothing on the praise and the jet's flight takes a tap.
  context.machine.keyboard.buffer.take_taps(false);
  run_draw_script(screen, "BM250,100");
  draw_small_glyph(screen, state.chase_letter);
  run_draw_script(screen, "BM 15,40");
  context.captions.caption_row = 19;
  context.captions.caption_column = 7;
  set_colour(screen, 13);
  print_at(screen, 23, 8, "     THAT'S RIGHT !!!!");
  set_colour(screen, 4);  // the caption's colour
  context.draw_picture(state.chase_letter);
  context.say_praise(context.sentences().chase_right, state.chase_letter);
  play_right_answer_tune(context);
}

}  // namespace

void run_key_chase(Context& context) {
  KeyChaseState state;
  run_key_chase(context, state);
}

void run_key_chase(Context& context, KeyChaseState& state) {
  for (SpeechTurn turn = SpeechTurn::CUT;; turn = SpeechTurn::AFTER) {
    start_round(context, state, turn);
    for (;;) {
      const KeyOrTap input = wait_key_or_tap(context.machine);
      if (input.key.empty()) {
        context.say(context.sentences().chase_round, state.chase_letter);
        continue;
      }
      const int key_code = key_code_of(input.key);
      if (key_code == ESCAPE_KEY) {
        context.captions.hide_caption = 0;
        return;
      }
      if (keep_answer(context, state, input.key)) {
        praise(context, state);
        break;
      }
      show_try_again(context, context.sentences().chase_try_again, state.chase_letter);
      set_colour(context.machine.screen, 14);
      print_at(context.machine.screen, 23, 10, "PRESS THE LETTER :");
      // The next answer's time runs from the question shown again.
      state.asked_at = question_time(context.machine);
    }
  }
}

}  // namespace toly
