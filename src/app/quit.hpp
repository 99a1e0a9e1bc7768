// The quit question: a box of hearts over the menu, "DO YOU WISH TO QUIT ?" and a typed answer.
#pragma once

#include "activities/program_state.hpp"

namespace toly {

// "Y" or "y" ends the program (ProgramEnd with status 0); any other answer clears the screen and
// returns, and the caller draws the menu anew.
void ask_quit(ProgramState& state);

}  // namespace toly
