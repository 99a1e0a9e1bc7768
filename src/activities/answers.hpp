// What the activities share in judging an answer: a key's code and letter, the random letter of
// a round, and the retry message with its pause and blanking.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "activities/context.hpp"
#include "media/keyboard.hpp"
#include "media/tone_player.hpp"

namespace toly {

// The pause after a wrong answer, in empty counting steps.
constexpr int TRY_AGAIN_DELAY_STEPS = 1200;
// The steps take half a second in all, long enough to read the retry message once more after
// the retry tune; the platform lets the time pass (virtual time in the headless driver).
constexpr double TRY_AGAIN_STEP_SECONDS = 0.5 / TRY_AGAIN_DELAY_STEPS;
constexpr std::uint32_t TRY_AGAIN_PAUSE_TICKS = static_cast<std::uint32_t>(
    TRY_AGAIN_DELAY_STEPS * TRY_AGAIN_STEP_SECONDS * TONE_TICKS_PER_SECOND + 0.5);
static_assert(TRY_AGAIN_PAUSE_TICKS == 291);

constexpr std::string_view PLEASE_TRY_AGAIN = "**** PLEASE TRY AGAIN **** ";
// As long as the messages: printed over one, it erases it.
constexpr std::string_view MESSAGE_BLANKS = "                           ";
static_assert(PLEASE_TRY_AGAIN.size() == 27 && MESSAGE_BLANKS.size() == 27);

// The code of a key text's first character: 0 for an extended key (a cursor or function key).
int key_code_of(std::string_view key);

// The LetterNumber of a key code: 65..90 ("A".."Z") and 97..122 ("a".."z") are letters; codes
// 91..96 between them, and every other code, are none.
std::optional<float> letter_of_key_code(int key_code);

// Reseeds the random generator from the time of day, as every round of a game does first.
void reseed_from_clock(Machine& machine);
// A whole number from 1 to `count`, from the next random number.
float random_whole_number(Machine& machine, int count);

// The letter of a round: a whole number from 1 to 26 from the next random number, or with
// adaptive practice the practice's letter for that same random number.
float round_letter(Context& context);

// The time an answer took, on the game's own clock: the time of day the platform gives, in
// hundredths (the headless driver's virtual clock, so that the same keys give the same times).
std::uint32_t question_time(Machine& machine);
// The milliseconds from `question` (a question_time) to now, over midnight too.
std::uint32_t milliseconds_since(Machine& machine, std::uint32_t question);

// What a key gave, as the journal keeps it: a key of one printable character as that character;
// any other (Enter, an extended key) as the codes of its text, "0x0d" or "0x00 0x48".
std::string given_text(std::string_view key);

// Moves the text cursor and prints `text`, ending the line.
void print_at(Screen& screen, int row, int column, std::string_view text);

// "**** PLEASE TRY AGAIN **** " in red on rows 3 and 23, the retry tune, the counted pause, and
// both texts erased again; `sentence` for `letter` is said with it.
void show_try_again(Context& context, std::string_view sentence, float letter);

}  // namespace toly
