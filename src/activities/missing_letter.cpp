// The missing letter: two letters that follow each other in the alphabet on the wide strip, and a
// red box where the next one belongs; the child types it, in either case. A tap anywhere says
// the question again.
#include <string>

#include "activities/activities.hpp"
#include "activities/answer_tunes.hpp"
#include "activities/answers.hpp"
#include "art/glyphs.hpp"
#include "media/draw_script.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"

namespace toly {
namespace {

void draw_variant_letter(Context& context, LetterCase letters, float letter) {
  if (letters == LetterCase::SMALL) {
    draw_small_glyph(context.machine.screen, letter);
  } else {
    draw_capital_glyph(context.machine.screen, letter);
  }
}

void set_up_puzzle(Context& context, MissingLetterState& state, LetterCase letters) {
  Screen& screen = context.machine.screen;
  context.machine.keyboard.buffer.take_taps(true);
  reseed_from_clock(context.machine);
  clear_screen(screen);
  // Two more letters must follow the first one: it is 1 (A) to 24 (X).
  state.first_letter = random_whole_number(context.machine, 24);
  run_draw_script(screen, "BM160,115");
  draw_wide_strip(screen);
  run_draw_script(screen, "BM100,115");
  draw_variant_letter(context, letters, state.first_letter);
  run_draw_script(screen, "BM150,115");
  draw_variant_letter(context, letters, state.first_letter + 1);
  state.missing_letter = state.first_letter + 2;
  run_draw_script(screen, "BM175,132");
  run_draw_script(screen, "C4R50U69L50D69");
}

void ask(Screen& screen) {
  set_colour(screen, 14);
  print_at(screen, 3, 8, "PRESS CORRECT LETTER ____ ");
}

void praise(Context& context, LetterCase letters, float letter) {
  Screen& screen = context.machine.screen;
  // Nothing on the praise and the jet's flight takes a tap.
  context.machine.keyboard.buffer.take_taps(false);
  draw_variant_letter(context, letters, letter);
  set_colour(screen, 13);
  print_at(screen, 3, 8, MESSAGE_BLANKS);
  print_at(screen, 23, 8, "***** THAT'S RIGHT ! ***** ");
  context.say_praise(context.sentences().missing_right, letter);
  play_right_answer_tune(context);
}

}  // namespace

void run_missing_letter(Context& context) {
  MissingLetterState state;
  run_missing_letter(context, state);
}

void run_missing_letter(Context& context, MissingLetterState& state) {
  const auto letters = static_cast<LetterCase>(context.variant);
  Screen& screen = context.machine.screen;
  // The first puzzle follows the child's Enter on the menu; every later one the game's own
  // progress after the praise, whose words it lets end.
  for (SpeechTurn turn = SpeechTurn::CUT;; turn = SpeechTurn::AFTER) {
    set_up_puzzle(context, state, letters);
    ask(screen);
    context.say(context.sentences().missing_puzzle, state.first_letter, turn);
    state.first_try = true;
    state.asked_at = question_time(context.machine);
    for (;;) {
      const KeyOrTap input = wait_key_or_tap(context.machine);
      if (input.key.empty()) {
        context.say(context.sentences().missing_puzzle, state.first_letter);
        continue;
      }
      state.key_number = static_cast<float>(key_code_of(input.key));
      if (state.key_number == ESCAPE_KEY) return;
      run_draw_script(screen, "BM202,115");  // into the answer box
      // Keys that are no letter are ignored without a sign.
      const std::optional<float> letter = letter_of_key_code(truncate_to_integer(state.key_number));
      if (!letter) continue;
      const bool right = *letter == state.missing_letter;
      context.record({.activity = letters == LetterCase::SMALL ? JournalActivity::MISSING_SMALL
                                                               : JournalActivity::MISSING_CAPITAL,
                      .asked = truncate_to_integer(state.missing_letter),
                      .given = given_text(input.key),
                      .right = right,
                      .first_try = state.first_try,
                      .milliseconds = milliseconds_since(context.machine, state.asked_at)});
      state.first_try = false;
      if (right) {
        praise(context, letters, *letter);
        break;
      }
      show_try_again(context, context.sentences().missing_try_again, state.first_letter);
      ask(screen);
      // The next answer's time runs from the question shown again.
      state.asked_at = question_time(context.machine);
    }
  }
}

}  // namespace toly
