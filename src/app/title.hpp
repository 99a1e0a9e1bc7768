// The title sequence: the jet captured for the reward flight, the title screen drawn on the
// hidden page behind the notice, shown at once, and the title tune.
#pragma once

#include <array>
#include <string_view>

#include "activities/program_state.hpp"

namespace toly {

void show_title_sequence(ProgramState& state);
// What the title sequence leaves behind, without showing the title or playing its tune: the
// quick start's way to the menu.
void prepare_title_silently(ProgramState& state);
void capture_jet_image(ProgramState& state);
void build_title_screen(ProgramState& state);
void play_title_tune(ProgramState& state);

// The three nested frames along the screen edge; leaves the Pen at (-5, -5) for the apple.
inline constexpr std::string_view TITLE_FRAMES =
    "bm1,1d5r318u5l5d198r5u5l318d5r5u198l5C13BM2,2D5R316U5L5D196R5U5L316D5R5U196L5C14BM3,3D5R314U5"
    "L5D194R5U5L314D5R5U194L5BM0,0BM-5,-5";

// The title tune, string by string, played in the initial foreground mode.
inline constexpr std::array<std::string_view, 7> TITLE_TUNE = {
    "MN T70",
    "L8 N37 N37 N44 N44 N46 N46",
    "L4 N44",
    "L8 N42 N42 N41 N41 L16 N39 N39 N39 N39",
    "L4 N37 L8 N44 N44 L4 N42 L8 N41",
    "N41 L4 N39",
    "L8 N44 N44 L4 N42 L8 N41 N41 L4 N39 L8 N37 N37 N44 N44 N46 N46 L4 N44 L8 N42 N42 N41 N41 N39 "
    "N39 L4 N37",
};

}  // namespace toly
