// The learning games reached from the menu. Each runs until Escape and then returns into the menu
// loop, which draws the menu anew. One file each: shapes.cpp, key_chase.cpp, letter_match.cpp
// with letter_match_praise.cpp, missing_letter.cpp; what they share is in answers.hpp, and the
// reward and retry tunes in answer_tunes.hpp.
#pragma once

#include "activities/program_state.hpp"

namespace toly {

// Selection 1: a letter key shows its picture, any other key the question mark.
void run_shapes(ProgramState& state);
// Selection 2: press the key of the capital shown.
void run_key_chase(ProgramState& state);
// Selections 3 to 6: pick, with Space and Enter, the answer box that matches the target.
void run_letter_match(ProgramState& state);
void show_letter_match_praise(ProgramState& state, float target_letter);
// Selections 7 and 8: type the letter that follows the two shown.
void run_missing_letter(ProgramState& state);

}  // namespace toly
