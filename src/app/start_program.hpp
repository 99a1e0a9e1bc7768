// The program's entry: the intro screens, the graphics set-up, the title and then the menu.
#pragma once

#include "activities/program_state.hpp"

namespace toly {

// Runs the whole program; ends only by throwing ProgramEnd (the quit question, a closed window)
// or GameStop (a service given an out-of-range value).
[[noreturn]] void start_program(ProgramState& state);

// The banner and instructions screens, each ended by any key.
void show_intro_screens(ProgramState& state);

// The one-time preparations of the graphics mode, ending with the "...... Working ......" notice.
void prepare_graphics(ProgramState& state);

}  // namespace toly
