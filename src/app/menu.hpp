// The menu, hub of the program: eight activities in two columns of four, a box cursor that Space
// moves, Enter to start the activity under it, Escape for the quit question.
#pragma once

#include <array>
#include <string_view>

#include "activities/activities.hpp"
#include "activities/program_state.hpp"
#include "media/keyboard.hpp"

namespace toly {

// An activity's entry bound to one of its variants, so that a menu row can name both.
template <auto ENTRY, auto VARIANT>
void start_variant(ProgramState& state) {
  ENTRY(state, VARIANT);
}

struct MenuItem {
  int row;
  int column;
  std::string_view label;
  int box_x;
  int box_y;
  int selection;
  void (*start)(ProgramState& state);
  // What is said when the box cursor lands on the item: its name in a child's words.
  std::string_view spoken;
};

// In drawing order; the first row is where the box cursor stands when the menu is drawn. The
// cursor walks down a column in equal steps, then to the top of the next column, and from the
// last column back to the first. In the third row the left item is Selection 6 and the right
// one 5: 3 and 5 are answered with capitals, 4 and 6 with small letters.
inline constexpr std::array<MenuItem, 8> MENU_ITEMS = {{
    {5, 5, "   SHAPES   ", 30, 25, 1, run_shapes, "Shapes"},
    {5, 22, "  KEY CHASE ", 160, 25, 2, run_key_chase, "Key chase"},
    {10, 5, "  down - UP ", 30, 65, 3,
     start_variant<run_letter_match, LetterMatchVariant::SMALL_TARGET_CAPITAL_BOXES>,
     "Small letter, big letter"},
    {10, 22, "  UP - down ", 160, 65, 4,
     start_variant<run_letter_match, LetterMatchVariant::CAPITAL_TARGET_SMALL_BOXES>,
     "Big letter, small letter"},
    {15, 5, "  shapes  ? ", 30, 105, 6,
     start_variant<run_letter_match, LetterMatchVariant::PICTURE_SMALL_BOXES>,
     "Pictures and small letters"},
    {15, 22, "  SHAPES  ? ", 160, 105, 5,
     start_variant<run_letter_match, LetterMatchVariant::PICTURE_CAPITAL_BOXES>,
     "Pictures and big letters"},
    {20, 5, "  missing ? ", 30, 145, 7, start_variant<run_missing_letter, LetterCase::SMALL>,
     "Missing small letter"},
    {20, 22, "  MISSING ? ", 160, 145, 8, start_variant<run_missing_letter, LetterCase::CAPITAL>,
     "Missing big letter"},
}};

// The row of a Selection; none for a Selection that no row has (0 before the first choice).
const MenuItem* menu_item_of(float selection);
// The row whose band the tapped pixel is in: the columns its box cursor, put at its (box_x,
// box_y), would cover, and the rows from half-way to the item above to half-way to the one
// below; none for a tap between the columns, above the first items or below the last.
const MenuItem* menu_item_at(Tap tap);

void draw_menu(ProgramState& state);
// The key loop; never returns (the program ends through the quit question).
[[noreturn]] void run_menu(ProgramState& state);
void move_box_cursor(ProgramState& state);
// Runs the activity of the current `selection`; it returns when the child leaves it.
void dispatch_selection(ProgramState& state);

}  // namespace toly
