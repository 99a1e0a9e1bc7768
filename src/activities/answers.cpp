#include "activities/answers.hpp"

#include "activities/answer_tunes.hpp"
#include "activities/speech_table.hpp"
#include "media/numbers.hpp"

namespace toly {

int key_code_of(std::string_view key) {
  return first_character_code(key);
}

std::optional<float> letter_of_key_code(int key_code) {
  if (key_code < 65 || key_code > 122) return std::nullopt;
  if (key_code > 90 && key_code < 97) return std::nullopt;
  return static_cast<float>(key_code > 96 ? key_code - 96 : key_code - 64);
}

void reseed_from_clock(Machine& machine) {
  reseed_random(machine.random, seconds_since_midnight(machine));
}

float random_whole_number(Machine& machine, int count) {
  const float scaled = random_unit(machine.random) * static_cast<float>(count);
  return static_cast<float>(truncate_to_integer(scaled) + 1);
}

void print_at(Screen& screen, int row, int column, std::string_view text) {
  move_text_cursor(screen, row, column);
  print_text(screen, text, true);
}

void show_try_again(Context& context, std::string_view sentence, float letter) {
  Screen& screen = context.machine.screen;
  set_colour(screen, 4);
  print_at(screen, 3, 8, PLEASE_TRY_AGAIN);
  print_at(screen, 23, 8, PLEASE_TRY_AGAIN);
  context.say(sentence, letter);
  play_retry_tune(context.machine);
  // The counted pause: the steps do nothing, so their time passes in one wait.
  context.machine.platform->pause(TRY_AGAIN_PAUSE_TICKS);
  print_at(screen, 3, 8, MESSAGE_BLANKS);
  print_at(screen, 23, 8, MESSAGE_BLANKS);
}

}  // namespace toly
