// The program's entry: the intro screens, the graphics set-up, the title and then the menu.
#pragma once

#include "activities/program_state.hpp"
#include "media/errors.hpp"

namespace toly {

// Runs the whole program; ends only by throwing ProgramEnd (the quit question, a closed window)
// or GameStop (a service given an out-of-range value).
[[noreturn]] void start_program(ProgramState& state);

// The banner and instructions screens, each ended by any key.
void show_intro_screens(ProgramState& state);

// The game's one error path, after a service stopped it: the message on the screen, below
// whatever is there, and on standard error.
void show_game_stop(Machine& machine, const GameStop& stop);

// The one-time preparations of the graphics mode, ending with the "...... Working ......" notice.
void prepare_graphics(ProgramState& state);

}  // namespace toly
