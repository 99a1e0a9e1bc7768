/*
 * Turns keys into letters, draws the letter of a round, times answers and shows the retry message.
 * A round reseeds first and then draws, because the reseeding decides the next random number; the
 * pressed key, passed through key_code_of and letter_of_key_code, is compared with that letter.
 * The caller keeps the question_time value and hands it to milliseconds_since.
 */
#include "activities/answers.hpp"

#include "activities/answer_tunes.hpp"
#include "activities/speech_table.hpp"
#include "media/numbers.hpp"
#include "media/platform.hpp"

namespace toly {

int key_code_of(std::string_view key) {
  return first_character_code(key);
}

std::optional<float> letter_of_key_code(int key_code) {
  if (key_code < 65 || key_code > 122) return std::nullopt;
  if (key_code > 90 && key_code < 97) return std::nullopt;
  // Both cases give the same number: 65 - 64 and 97 - 96 are both 1.
  return static_cast<float>(key_code > 96 ? key_code - 96 : key_code - 64);
}

void reseed_from_clock(Machine& machine) {
  reseed_random(machine.random, seconds_since_midnight(machine));
}

float random_whole_number(Machine& machine, int count) {
  const float scaled = random_unit(machine.random) * static_cast<float>(count);
  return static_cast<float>(truncate_to_integer(scaled) + 1);
}

float round_letter(Context& context) {
  if (!context.practice.adaptive()) return random_whole_number(context.machine, 26);
  return static_cast<float>(context.practice.letter(random_unit(context.machine.random)));
}

std::uint32_t question_time(Machine& machine) {
  return machine.platform->hundredths_since_midnight();
}

std::uint32_t milliseconds_since(Machine& machine, std::uint32_t question) {
  constexpr std::uint32_t HUNDREDTHS_PER_DAY = 24 * 60 * 60 * 100;
  const std::uint32_t now = question_time(machine);
  // The day is added before the subtraction so that the unsigned value cannot wrap below zero:
  // from 8,639,900 to 100 is 200 hundredths, 2000 ms. Whole days of waiting drop out.
  return (now + HUNDREDTHS_PER_DAY - question) % HUNDREDTHS_PER_DAY * 10;
}

std::string given_text(std::string_view key) {
  if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') return std::string(key);
  std::string text;
  for (const char character : key) {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    // Unsigned, since a negative char would index outside DIGITS.
    const auto code = static_cast<unsigned char>(character);
    if (!text.empty()) text += ' ';
    text += "0x";
    text += DIGITS[code >> 4];
    text += DIGITS[code & 0xF];
  }
  return text;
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
  // Row 23 also holds the prompt of KEY CHASE, so that caller prints it again, in its own colour,
  // after this returns.
  print_at(screen, 23, 8, MESSAGE_BLANKS);
}

}  // namespace toly
