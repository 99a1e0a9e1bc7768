// The menu, hub of the program: the activities' rows (activities.hpp) in two columns of four, a
// box cursor that Space moves, Enter to start the activity under it, Escape for the quit
// question. The rows take their places in order; past the eighth they go on to a second page of
// places, which the cursor walks to after the last place of the first.
#pragma once

#include <span>

#include "activities/activities.hpp"
#include "activities/program_state.hpp"
#include "media/keyboard.hpp"

namespace toly {

// Where the row of a place stands: the page of eight places, the label's text row and column,
// and the box cursor's top-left corner around it.
struct MenuPlace {
  int page;
  int row;
  int column;
  int box_x;
  int box_y;
};

// The place of the `index`th row (0 for the first): down the lines two to a line, four lines to a
// page. The cursor walks down the left column, then down the right one.
constexpr MenuPlace menu_place(std::size_t index) {
  const int page = static_cast<int>(index / 8);
  const int line = static_cast<int>(index % 8) / 2;
  const int side = static_cast<int>(index % 2);
  return {page, 5 + 5 * line, 5 + 17 * side, 30 + 130 * side, 25 + 40 * line};
}

// The menu's rows: the program's own choice, or the game's MENU_ROWS.
std::span<const MenuRow> menu_rows(const ProgramState& state);

// The row of a Selection; none for a Selection that no row has (0 before the first choice).
const MenuRow* menu_item_of(const ProgramState& state, float selection);
const MenuRow* menu_item_of(float selection);
// The row on the page shown whose band the tapped pixel is in: the columns its box cursor, put at
// its (box_x, box_y), would cover, and the rows from half-way to the item above to half-way to
// the one below; none for a tap between the columns, above the first items or below the last.
const MenuRow* menu_item_at(const ProgramState& state, Tap tap);

// Draws the first page of the menu with the box cursor on its first row.
void draw_menu(ProgramState& state);
// The key loop; never returns (the program ends through the quit question).
[[noreturn]] void run_menu(ProgramState& state);
void move_box_cursor(ProgramState& state);
// Runs the activity of the current `selection`; it returns when the child leaves it.
void dispatch_selection(ProgramState& state);

}  // namespace toly
