// The title sequence: the jet captured for the reward flight, the title screen drawn on the
// hidden page behind the notice, shown at once, and the title tune.
#pragma once

#include "activities/program_state.hpp"

namespace toly {

void show_title_sequence(ProgramState& state);
void capture_jet_image(ProgramState& state);
void build_title_screen(ProgramState& state);
void play_title_tune(ProgramState& state);

// The three nested frames along the screen edge; leaves the Pen at (-5, -5) for the apple.
inline constexpr std::string_view TITLE_FRAMES =
    "bm1,1d5r318u5l5d198r5u5l318d5r5u198l5C13BM2,2D5R316U5L5D196R5U5L316D5R5U196L5C14BM3,3D5R314U5"
    "L5D194R5U5L314D5R5U194L5BM0,0BM-5,-5";

}  // namespace toly
