// The learning games reached from the menu. Each runs until Escape and then returns into the menu
// loop, which draws the menu anew. One file each: shapes.cpp, key_chase.cpp, letter_match.cpp
// with letter_match_praise.cpp, missing_letter.cpp; what they share is in answers.hpp, and the
// reward and retry tunes in answer_tunes.hpp.
#pragma once

#include "activities/program_state.hpp"

namespace toly {

// The menu's table names each activity's entry together with the variant it starts in.

// A letter key shows its picture, any other key the question mark.
void run_shapes(ProgramState& state);
// Press the key of the capital shown.
void run_key_chase(ProgramState& state);

// What stands at the top and what the answer boxes hold.
enum class LetterMatchVariant {
  SMALL_TARGET_CAPITAL_BOXES,
  CAPITAL_TARGET_SMALL_BOXES,
  PICTURE_CAPITAL_BOXES,
  PICTURE_SMALL_BOXES,
};
// Pick, with Space and Enter, the answer box that matches the target.
void run_letter_match(ProgramState& state, LetterMatchVariant variant);
void show_letter_match_praise(ProgramState& state, float target_letter);

// The case the missing letter game draws its letters in.
enum class LetterCase { SMALL, CAPITAL };
// Type the letter that follows the two shown.
void run_missing_letter(ProgramState& state, LetterCase letters);

}  // namespace toly
