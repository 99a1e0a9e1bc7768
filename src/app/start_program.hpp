// The program's entry: the intro screens, the graphics set-up, the title and then the menu.
#pragma once

#include "activities/program_state.hpp"
#include "media/errors.hpp"

namespace toly {

// FULL: the intro screens, each waiting for a key, and the title with its tune. QUICK (a parent's
// setting): the same start with its waits left out, so the menu comes at once with everything
// the start leaves behind (the jet, the tune player's tempo, the pages) as the full start leaves
// it; nothing of it is shown or heard.
enum class StartKind { FULL, QUICK };

// Runs the whole program; ends only by throwing ProgramEnd (the quit question, a closed window)
// or GameStop (a service given an out-of-range value).
[[noreturn]] void start_program(ProgramState& state, StartKind start = StartKind::FULL);

// The banner and instructions screens, each ended by any key (QUICK: drawn and gone at once).
void show_intro_screens(ProgramState& state, StartKind start = StartKind::FULL);

// The game's one error path, after a service stopped it: the message on the screen, below
// whatever is there, and on standard error.
void show_game_stop(Machine& machine, const GameStop& stop);

// The one-time preparations of the graphics mode, ending with the "...... Working ......" notice.
void prepare_graphics(ProgramState& state);

}  // namespace toly
