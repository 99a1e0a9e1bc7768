#include "app/menu.hpp"

#include "activities/context.hpp"
#include "app/quit.hpp"
#include "media/keyboard.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

// The box cursor's outline, drawn and captured once at every drawing of the menu.
constexpr Point BOX_OUTLINE_FROM = {10, 55};
constexpr Point BOX_OUTLINE_TO = {110, 75};

constexpr int BOX_WIDTH = BOX_OUTLINE_TO.x - BOX_OUTLINE_FROM.x + 1;
constexpr int BOX_HEIGHT = BOX_OUTLINE_TO.y - BOX_OUTLINE_FROM.y + 1;

// The walk of the box cursor over a page: down a column by a line, past the lowest line to the
// top of the next column, past the last column back to the first.
constexpr MenuPlace FIRST_PLACE = menu_place(0);
constexpr MenuPlace LAST_PLACE = menu_place(7);
constexpr int LINE_STEP = menu_place(2).box_y - FIRST_PLACE.box_y;
constexpr int COLUMN_STEP = menu_place(1).box_x - FIRST_PLACE.box_x;
static_assert(LINE_STEP == 40 && COLUMN_STEP == 130 && LAST_PLACE.box_y == 145 &&
              LAST_PLACE.box_x == 160);

// A tap on the menu takes the item's whole band of rows: its box and half the gap to the box
// above and below it, a line step tall, so that a finger on a phone, where a box is under 48 CSS
// pixels tall, still lands on an item. Across, the tap stays within the box's columns.
constexpr int TAP_BAND_HEIGHT = LINE_STEP;
constexpr int TAP_BAND_ABOVE = (TAP_BAND_HEIGHT - BOX_HEIGHT) / 2;
static_assert(TAP_BAND_HEIGHT >= BOX_HEIGHT);

// A tap must name one item only: no two places' bands overlap.
constexpr bool bands_apart() {
  for (std::size_t a = 0; a < 8; ++a) {
    for (std::size_t b = 0; b < 8; ++b) {
      const MenuPlace p = menu_place(a);
      const MenuPlace q = menu_place(b);
      const int p_top = p.box_y - TAP_BAND_ABOVE;
      const int q_top = q.box_y - TAP_BAND_ABOVE;
      if (a != b && p.box_x < q.box_x + BOX_WIDTH && q.box_x < p.box_x + BOX_WIDTH &&
          p_top < q_top + TAP_BAND_HEIGHT && q_top < p_top + TAP_BAND_HEIGHT) {
        return false;
      }
    }
  }
  return true;
}
static_assert(bands_apart());

int shown_page(const ProgramState& state) {
  return round_to_integer(state.menu_page);
}

int page_count(const ProgramState& state) {
  const std::size_t rows = menu_rows(state).size();
  return rows == 0 ? 1 : static_cast<int>((rows - 1) / 8 + 1);
}

void put_box_cursor(ProgramState& state) {
  put_block(state.machine.screen, {static_cast<int>(state.box_x), static_cast<int>(state.box_y)},
            state.box_image, BlockAction::XOR);
}

// The row of the page shown whose box cursor stands at (box_x, box_y); none when no row does.
const MenuRow* row_at(const ProgramState& state, float box_x, float box_y) {
  const std::span<const MenuRow> rows = menu_rows(state);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const MenuPlace place = menu_place(index);
    if (place.page == shown_page(state) && static_cast<float>(place.box_x) == box_x &&
        static_cast<float>(place.box_y) == box_y) {
      return &rows[index];
    }
  }
  return nullptr;
}

// The Selection whose box cursor stands at (box_x, box_y); 0 when none does.
float selection_at(const ProgramState& state, float box_x, float box_y) {
  const MenuRow* row = row_at(state, box_x, box_y);
  return row ? static_cast<float>(row->selection) : 0;
}

void say_item_under_cursor(ProgramState& state, SpeechTurn turn = SpeechTurn::CUT) {
  const MenuRow* row = row_at(state, state.box_x, state.box_y);
  if (row == nullptr) return;
  const std::string_view spoken = spoken_menu_name(state.spoken_language(), row->spoken);
  if (!spoken.empty()) say(state, spoken, 0, turn);
}

// A tap on an item: the box cursor goes there as Space would take it, naming the item as Space
// does when it lands, and `selection` follows as at the end of a pass. A tap on the item under
// the cursor moves nothing and says nothing, as Enter alone would not.
void tap_item(ProgramState& state, const MenuRow& row) {
  const MenuPlace place = menu_place(static_cast<std::size_t>(&row - menu_rows(state).data()));
  const auto x = static_cast<float>(place.box_x);
  const auto y = static_cast<float>(place.box_y);
  if (state.box_x != x || state.box_y != y) {
    put_box_cursor(state);
    state.box_x = x;
    state.box_y = y;
    put_box_cursor(state);
    say_item_under_cursor(state);
  }
  state.selection = selection_at(state, state.box_x, state.box_y);
}

void draw_menu_page(ProgramState& state, int page) {
  Screen& screen = state.machine.screen;
  state.menu_page = static_cast<float>(page);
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
  const std::span<const MenuRow> rows = menu_rows(state);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const MenuPlace place = menu_place(index);
    if (place.page != page) continue;
    move_text_cursor(screen, place.row, place.column);
    print_text(screen, rows[index].label, true);
  }
  state.box_x = static_cast<float>(FIRST_PLACE.box_x);
  state.box_y = static_cast<float>(FIRST_PLACE.box_y);
  put_box_cursor(state);
}

}  // namespace

std::span<const MenuRow> menu_rows(const ProgramState& state) {
  return state.menu_rows.empty() ? std::span<const MenuRow>(MENU_ROWS) : state.menu_rows;
}

namespace {

const MenuRow* row_of(std::span<const MenuRow> rows, float selection) {
  const int number = round_to_integer(selection);
  for (const MenuRow& row : rows) {
    if (row.selection == number) return &row;
  }
  return nullptr;
}

}  // namespace

const MenuRow* menu_item_of(const ProgramState& state, float selection) {
  return row_of(menu_rows(state), selection);
}

const MenuRow* menu_item_of(float selection) {
  return row_of(MENU_ROWS, selection);
}

const MenuRow* menu_item_at(const ProgramState& state, Tap tap) {
  const std::span<const MenuRow> rows = menu_rows(state);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const MenuPlace place = menu_place(index);
    const int top = place.box_y - TAP_BAND_ABOVE;
    if (place.page == shown_page(state) && tap.x >= place.box_x &&
        tap.x < place.box_x + BOX_WIDTH && tap.y >= top && tap.y < top + TAP_BAND_HEIGHT) {
      return &rows[index];
    }
  }
  return nullptr;
}

void draw_menu(ProgramState& state) {
  draw_menu_page(state, 0);
}

void move_box_cursor(ProgramState& state) {
  put_box_cursor(state);
  // On a page of fewer than eight rows the empty places are passed over.
  for (int step = 0; step < 8; ++step) {
    state.box_y += LINE_STEP;
    if (state.box_y > static_cast<float>(LAST_PLACE.box_y)) {
      state.box_y = static_cast<float>(FIRST_PLACE.box_y);
      state.box_x += COLUMN_STEP;
      if (state.box_x > static_cast<float>(LAST_PLACE.box_x)) {
        state.box_x = static_cast<float>(FIRST_PLACE.box_x);
        // Past the last place of a page: the next page's first, or the first page's.
        const int pages = page_count(state);
        if (pages > 1) {
          draw_menu_page(state, (shown_page(state) + 1) % pages);
          return;
        }
      }
    }
    if (row_at(state, state.box_x, state.box_y) != nullptr) break;
  }
  put_box_cursor(state);
}

void dispatch_selection(ProgramState& state) {
  // No choice made yet (or one no row has): the menu is only drawn again.
  if (const MenuRow* row = menu_item_of(state, state.selection)) {
    Context context(state, row->variant);
    row->run(context);
  }
}

void run_menu(ProgramState& state) {
  say_item_under_cursor(state);
  for (;;) {
    const KeyOrTap input = read_key_or_tap(state.machine);
    const std::string& key = input.key;
    const MenuRow* tapped = input.tap ? menu_item_at(state, *input.tap) : nullptr;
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
    state.selection = selection_at(state, state.box_x, state.box_y);
  }
}

}  // namespace toly
