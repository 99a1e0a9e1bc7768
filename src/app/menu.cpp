#include "app/menu.hpp"

#include <algorithm>
#include <cmath>

#include "activities/activities.hpp"
#include "activities/speech_table.hpp"
#include "app/quit.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

// The box cursor's walk, taken from the table: it starts on the first row's box, steps down a
// column by the distance between neighbouring rows and, past the lowest, goes to the first row's
// height in the next column; past the last column it goes back to the first row's column.
struct CursorWalk {
  int first_x;
  int first_y;
  int last_x;
  int last_y;
  int row_step;
  int column_step;
};

// The smallest distance between two different values of `along` in the table.
constexpr int smallest_step(int MenuItem::*along) {
  int step = 0;
  for (const MenuItem& a : MENU_ITEMS) {
    for (const MenuItem& b : MENU_ITEMS) {
      const int distance = b.*along - a.*along;
      if (distance > 0 && (step == 0 || distance < step)) step = distance;
    }
  }
  return step;
}

constexpr int largest(int MenuItem::*along) {
  int most = MENU_ITEMS.front().*along;
  for (const MenuItem& item : MENU_ITEMS) most = std::max(most, item.*along);
  return most;
}

constexpr CursorWalk WALK = {MENU_ITEMS.front().box_x,        MENU_ITEMS.front().box_y,
                             largest(&MenuItem::box_x),       largest(&MenuItem::box_y),
                             smallest_step(&MenuItem::box_y), smallest_step(&MenuItem::box_x)};

// One step of the walk, in whole numbers for the checks below and in the program's reals for the
// cursor itself.
template <typename Number>
constexpr void step_walk(Number& x, Number& y) {
  y += static_cast<Number>(WALK.row_step);
  if (y > static_cast<Number>(WALK.last_y)) {
    y = static_cast<Number>(WALK.first_y);
    x += static_cast<Number>(WALK.column_step);
    if (x > static_cast<Number>(WALK.last_x)) x = static_cast<Number>(WALK.first_x);
  }
}

// Space must reach every item once, and come back to the first, for the menu to be usable.
constexpr bool walk_visits_every_item() {
  int x = WALK.first_x;
  int y = WALK.first_y;
  std::array<int, MENU_ITEMS.size()> visits{};
  for (std::size_t step = 0; step < MENU_ITEMS.size(); ++step) {
    bool found = false;
    for (std::size_t i = 0; i < MENU_ITEMS.size(); ++i) {
      if (MENU_ITEMS[i].box_x == x && MENU_ITEMS[i].box_y == y) {
        ++visits[i];
        found = true;
      }
    }
    if (!found) return false;
    step_walk(x, y);
  }
  return x == WALK.first_x && y == WALK.first_y &&
         std::all_of(visits.begin(), visits.end(), [](int count) { return count == 1; });
}
static_assert(walk_visits_every_item());

// The box cursor's outline, drawn and captured once at every drawing of the menu.
constexpr Point BOX_OUTLINE_FROM = {10, 55};
constexpr Point BOX_OUTLINE_TO = {110, 75};

constexpr int BOX_WIDTH = BOX_OUTLINE_TO.x - BOX_OUTLINE_FROM.x + 1;
constexpr int BOX_HEIGHT = BOX_OUTLINE_TO.y - BOX_OUTLINE_FROM.y + 1;

// A tap must name one item only: no two items' boxes overlap.
constexpr bool boxes_apart() {
  for (const MenuItem& a : MENU_ITEMS) {
    for (const MenuItem& b : MENU_ITEMS) {
      if (&a != &b && a.box_x < b.box_x + BOX_WIDTH && b.box_x < a.box_x + BOX_WIDTH &&
          a.box_y < b.box_y + BOX_HEIGHT && b.box_y < a.box_y + BOX_HEIGHT) {
        return false;
      }
    }
  }
  return true;
}
static_assert(boxes_apart());

// A tap on the menu takes the item's whole band of rows: its box and half the gap to the box
// above and below it, a row step tall, so that a finger on a phone, where a box is under 48 CSS
// pixels tall, still lands on an item. Across, the tap stays within the box's columns.
constexpr int TAP_BAND_HEIGHT = WALK.row_step;
constexpr int TAP_BAND_ABOVE = (TAP_BAND_HEIGHT - BOX_HEIGHT) / 2;
static_assert(TAP_BAND_HEIGHT >= BOX_HEIGHT);

// A tap must name one item only: no two items' bands overlap.
constexpr bool bands_apart() {
  for (const MenuItem& a : MENU_ITEMS) {
    for (const MenuItem& b : MENU_ITEMS) {
      const int a_top = a.box_y - TAP_BAND_ABOVE;
      const int b_top = b.box_y - TAP_BAND_ABOVE;
      if (&a != &b && a.box_x < b.box_x + BOX_WIDTH && b.box_x < a.box_x + BOX_WIDTH &&
          a_top < b_top + TAP_BAND_HEIGHT && b_top < a_top + TAP_BAND_HEIGHT) {
        return false;
      }
    }
  }
  return true;
}
static_assert(bands_apart());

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

void say_item_under_cursor(ProgramState& state, SpeechTurn turn = SpeechTurn::CUT) {
  const MenuItem* item = menu_item_of(selection_at(state.box_x, state.box_y));
  if (item != nullptr) say(state, item->spoken, 0, turn);
}

// A tap on an item: the box cursor goes there as Space would take it, naming the item as Space
// does when it lands, and `selection` follows as at the end of a pass. A tap on the item under
// the cursor moves nothing and says nothing, as Enter alone would not.
void tap_item(ProgramState& state, const MenuItem& item) {
  const auto x = static_cast<float>(item.box_x);
  const auto y = static_cast<float>(item.box_y);
  if (state.box_x != x || state.box_y != y) {
    put_box_cursor(state);
    state.box_x = x;
    state.box_y = y;
    put_box_cursor(state);
    say_item_under_cursor(state);
  }
  state.selection = selection_at(state.box_x, state.box_y);
}

}  // namespace

const MenuItem* menu_item_of(float selection) {
  const int number = round_to_integer(selection);
  for (const MenuItem& item : MENU_ITEMS) {
    if (item.selection == number) return &item;
  }
  return nullptr;
}

const MenuItem* menu_item_at(Tap tap) {
  for (const MenuItem& item : MENU_ITEMS) {
    const int top = item.box_y - TAP_BAND_ABOVE;
    if (tap.x >= item.box_x && tap.x < item.box_x + BOX_WIDTH && tap.y >= top &&
        tap.y < top + TAP_BAND_HEIGHT) {
      return &item;
    }
  }
  return nullptr;
}

void draw_menu(ProgramState& state) {
  Screen& screen = state.machine.screen;
  state.machine.keyboard.buffer.take_taps(true);
  clear_screen(screen);
  set_colour(screen, 14);
  draw_box(screen, {1, 1}, {319, 198}, 4);
  draw_box(screen, {3, 3}, {316, 194}, 9);
  draw_box(screen, {6, 6}, {313, 192}, 14);
  // Capture the box cursor fresh: the letter match game keeps its own box in the same store.
  draw_box(screen, BOX_OUTLINE_FROM, BOX_OUTLINE_TO, 5);
  state.box_image = get_block(screen, BOX_OUTLINE_FROM, BOX_OUTLINE_TO, BOX_IMAGE_STORAGE);
  put_block(screen, BOX_OUTLINE_FROM, state.box_image, BlockAction::XOR);
  move_text_cursor(screen, 1, 13);
  print_text(screen, "  MENU SCREEN  ", true);
  for (const MenuItem& item : MENU_ITEMS) {
    move_text_cursor(screen, item.row, item.column);
    print_text(screen, item.label, true);
  }
  state.box_x = static_cast<float>(WALK.first_x);
  state.box_y = static_cast<float>(WALK.first_y);
  put_box_cursor(state);
}

void move_box_cursor(ProgramState& state) {
  put_box_cursor(state);
  step_walk(state.box_x, state.box_y);
  put_box_cursor(state);
}

void dispatch_selection(ProgramState& state) {
  // No choice made yet (or one no row has): the menu is only drawn again.
  if (const MenuItem* item = menu_item_of(state.selection)) item->start(state);
}

void run_menu(ProgramState& state) {
  say_item_under_cursor(state);
  for (;;) {
    const KeyOrTap input = read_key_or_tap(state.machine);
    const std::string& key = input.key;
    const MenuItem* tapped = input.tap ? menu_item_at(*input.tap) : nullptr;
    if (tapped != nullptr) tap_item(state, *tapped);
    // The page's button asks for the item under the cursor again; a tap off the items is nothing.
    if (input.hear_again) say_item_under_cursor(state);
    if ((key.size() == 1 && key[0] == ENTER_KEY) || tapped != nullptr) {
      dispatch_selection(state);
      // The menu is drawn anew; `selection` keeps its value until a whole pass has run. Its
      // word waits for the activity's last to end.
      draw_menu(state);
      say_item_under_cursor(state, SpeechTurn::AFTER);
      continue;
    }
    if (key.size() == 1 && key[0] == SPACE_KEY) {
      move_box_cursor(state);
      say_item_under_cursor(state);
    }
    if (key.size() == 1 && key[0] == ESCAPE_KEY) {
      ask_quit(state);
      draw_menu(state);
      say_item_under_cursor(state);
      continue;
    }
    state.selection = selection_at(state.box_x, state.box_y);
  }
}

}  // namespace toly
