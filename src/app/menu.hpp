// The menu, hub of the program: eight activities in two columns of four, a box cursor that Space
// moves, Enter to start the activity under it, Escape for the quit question.
#pragma once

#include <array>
#include <string_view>

#include "activities/program_state.hpp"

namespace toly {

struct MenuItem {
  int row;
  int column;
  std::string_view label;
  int box_x;
  int box_y;
  int selection;
};

// In drawing order. In the third row the left item is Selection 6 and the right one 5: 3 and 5
// are answered with capitals, 4 and 6 with small letters.
inline constexpr std::array<MenuItem, 8> MENU_ITEMS = {{
    {5, 5, "   SHAPES   ", 30, 25, 1},
    {5, 22, "  KEY CHASE ", 160, 25, 2},
    {10, 5, "  down - UP ", 30, 65, 3},
    {10, 22, "  UP - down ", 160, 65, 4},
    {15, 5, "  shapes  ? ", 30, 105, 6},
    {15, 22, "  SHAPES  ? ", 160, 105, 5},
    {20, 5, "  missing ? ", 30, 145, 7},
    {20, 22, "  MISSING ? ", 160, 145, 8},
}};

void draw_menu(ProgramState& state);
// The key loop; never returns (the program ends through the quit question).
[[noreturn]] void run_menu(ProgramState& state);
void move_box_cursor(ProgramState& state);
// Runs the activity of the current `selection`; it returns when the child leaves it.
void dispatch_selection(ProgramState& state);

}  // namespace toly
