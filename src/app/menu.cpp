#include "app/menu.hpp"

#include <cmath>

#include "activities/activities.hpp"
#include "activities/speech_table.hpp"
#include "app/quit.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

constexpr char ENTER = 13;
constexpr char ESCAPE = 27;
constexpr char SPACE = 32;

void put_box_cursor(ProgramState& state) {
  put_block(state.machine.screen, {static_cast<int>(state.box_x), static_cast<int>(state.box_y)},
            state.box_image, BlockAction::XOR);
}

// The Selection whose box cursor stands at (box_x, box_y); 0 when none does.
float selection_at(float box_x, float box_y) {
  for (const MenuItem& item : MENU_ITEMS) {
    if (static_cast<float>(item.box_x) == box_x && static_cast<float>(item.box_y) == box_y) {
      return static_cast<float>(item.selection);
    }
  }
  return 0;
}

void say_item_under_cursor(ProgramState& state) {
  const float selection = selection_at(state.box_x, state.box_y);
  if (selection != 0) say(state, menu_item_name(selection));
}

}  // namespace

void draw_menu(ProgramState& state) {
  Screen& screen = state.machine.screen;
  clear_screen(screen);
  set_colour(screen, 14);
  draw_box(screen, {1, 1}, {319, 198}, 4);
  draw_box(screen, {3, 3}, {316, 194}, 9);
  draw_box(screen, {6, 6}, {313, 192}, 14);
  // Capture the box cursor fresh: the letter match game keeps its own box in the same store.
  draw_box(screen, {10, 55}, {110, 75}, 5);
  state.box_image = get_block(screen, {10, 55}, {110, 75}, BOX_IMAGE_STORAGE);
  put_block(screen, {10, 55}, state.box_image, BlockAction::XOR);
  move_text_cursor(screen, 1, 13);
  print_text(screen, "  MENU SCREEN  ", true);
  for (const MenuItem& item : MENU_ITEMS) {
    move_text_cursor(screen, item.row, item.column);
    print_text(screen, item.label, true);
  }
  state.box_x = 30;
  state.box_y = 25;
  put_box_cursor(state);
}

void move_box_cursor(ProgramState& state) {
  put_box_cursor(state);
  state.box_y += 40;
  if (state.box_y > 145) {
    state.box_y = 25;
    state.box_x += 130;
    if (state.box_x > 160) state.box_x = 30;
  }
  put_box_cursor(state);
}

void dispatch_selection(ProgramState& state) {
  switch (round_to_integer(state.selection)) {
    case 1:
      run_shapes(state);
      return;
    case 2:
      run_key_chase(state);
      return;
    case 3:
    case 4:
    case 5:
    case 6:
      run_letter_match(state);
      return;
    case 7:
    case 8:
      run_missing_letter(state);
      return;
    default:  // no choice made yet: the menu is only drawn again
      return;
  }
}

void run_menu(ProgramState& state) {
  say_item_under_cursor(state);
  for (;;) {
    const std::string key = read_key(state.machine);
    if (key.size() == 1 && key[0] == ENTER) {
      dispatch_selection(state);
      // The menu is drawn anew; `selection` keeps its value until a whole pass has run.
      draw_menu(state);
      say_item_under_cursor(state);
      continue;
    }
    if (key.size() == 1 && key[0] == SPACE) {
      move_box_cursor(state);
      say_item_under_cursor(state);
    }
    if (key.size() == 1 && key[0] == ESCAPE) {
      ask_quit(state);
      draw_menu(state);
      say_item_under_cursor(state);
      continue;
    }
    state.selection = selection_at(state.box_x, state.box_y);
  }
}

}  // namespace toly
