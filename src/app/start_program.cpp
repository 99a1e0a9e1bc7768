// Everything starts here. The intro screens and the graphics set-up are in this file; the title
// sequence is in title.cpp, the menu in menu.cpp and the quit question in quit.cpp.
#include "app/start_program.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/menu.hpp"
#include "app/title.hpp"
#include "media/keyboard.hpp"
#include "media/screen.hpp"

namespace toly {
namespace {

// Code-page-437 characters of the banner and the frames.
constexpr char DOUBLE_TOP_LEFT = static_cast<char>(201);
constexpr char DOUBLE_TOP_RIGHT = static_cast<char>(187);
constexpr char DOUBLE_BOTTOM_LEFT = static_cast<char>(200);
constexpr char DOUBLE_BOTTOM_RIGHT = static_cast<char>(188);
constexpr char DOUBLE_HORIZONTAL = static_cast<char>(205);
constexpr char DOUBLE_VERTICAL = static_cast<char>(186);
constexpr char LIGHT_SHADE = static_cast<char>(176);
constexpr char WAVE = static_cast<char>(247);

// Every character is one byte, so a string's length is its width in columns.
constexpr int BANNER_WIDTH = 78;

// `inner` leaves out the two corners: 76 makes a line of 78. It must not be negative, since the
// cast would turn it into a huge length.
std::string frame_line(char left, char right, int inner) {
  return left + std::string(static_cast<std::size_t>(inner), DOUBLE_HORIZONTAL) + right;
}

// Writes `text` into `row` from the 1-based `column` on.
void place(std::string& row, int column, std::string_view text) {
  // Nothing checks the bounds: `column` must be at least 1 and the text must end inside the row.
  // Eleven characters from column 57 fill 57 to 67 of the 78.
  std::copy(text.begin(), text.end(), row.begin() + (column - 1));
}

// The frame and shading mirror each other: columns 1, 3 and 4 on the left, 75, 76 and 78 on the
// right. Text placed later must keep to columns 5 to 74 to leave them whole.
std::string banner_middle_row() {
  std::string row(BANNER_WIDTH, ' ');
  place(row, 1, std::string(1, DOUBLE_VERTICAL));
  place(row, 3, std::string(2, LIGHT_SHADE));
  place(row, 75, std::string(2, LIGHT_SHADE));
  place(row, 78, std::string(1, DOUBLE_VERTICAL));
  return row;
}

void print_line(Screen& screen, std::string_view text) {
  print_text(screen, text, true);
}

// The frame takes the colour the caller has set; the colour is 5 on return, so what is drawn next
// must set its own.
void show_banner(Screen& screen) {
  std::string date_row = banner_middle_row();
  place(date_row, 10, "10/27/90");
  // The wave groups and the name are centred on column 40: 35 to 45 here, 38 to 42 for the name,
  // 33 to 47 in the row below it. A text of another length needs a new start column.
  place(date_row, 35, std::string(11, WAVE));
  place(date_row, 57, "Version 1.0");
  std::string title_row = banner_middle_row();
  place(title_row, 34, std::string(2, WAVE));
  place(title_row, 38, "TOL'Y");
  place(title_row, 45, std::string(2, WAVE));
  std::string wave_row = banner_middle_row();
  place(wave_row, 33, std::string(15, WAVE));

  print_line(screen, frame_line(DOUBLE_TOP_LEFT, DOUBLE_TOP_RIGHT, BANNER_WIDTH - 2));
  print_line(screen, date_row);
  print_line(screen, title_row);
  print_line(screen, wave_row);
  print_line(screen, frame_line(DOUBLE_BOTTOM_LEFT, DOUBLE_BOTTOM_RIGHT, BANNER_WIDTH - 2));
  print_line(screen, "");
  set_colour(screen, 2);
  print_line(screen, "           This program REQUIRES AN EGA ADAPTER OR BETTER.");
  print_line(screen, "");
  for (int i = 0; i < 3; ++i) print_line(screen, "    ");
  set_colour(screen, 5);
  print_line(screen, "                          PRESS ENTER TO CONTINUE");
}

void show_instructions(Screen& screen) {
  set_colour(screen, 14);
  const std::string margin(27, ' ');
  print_line(screen, margin + frame_line(DOUBLE_TOP_LEFT, DOUBLE_TOP_RIGHT, 18));
  // The label with its spaces is 18 characters, the `inner` of the lines above and below; changing
  // one means changing all three. With the margin of 27 the box fills columns 28 to 47.
  print_line(screen, margin + DOUBLE_VERTICAL + "   INSTRUCTIONS   " + DOUBLE_VERTICAL);
  print_line(screen, margin + frame_line(DOUBLE_BOTTOM_LEFT, DOUBLE_BOTTOM_RIGHT, 18));
  print_line(screen, "");
  set_colour(screen, 3);
  for (const char* line : {
           "    To move box cursor around the screen you depress the space bar and",
           "    press enter when the desired selection is indicated.",
           "",
           "    Pressing the escape key will return you to the menu screen",
           "    from all selections.",
           "",
           "    Pressing escape at the menu screen will present a screen asking",
           "    if you wish to exit or continue . Press Y OR N in response",
           "    and press  ENTER.",
           "",
           "",
           "    Good Luck ............",
           "",
           "",
       }) {
    print_line(screen, line);
  }
  set_colour(screen, 14);
  print_line(screen, "                           PRESS ENTER TO CONTINUE");
}

}  // namespace

void show_intro_screens(ProgramState& state, StartKind start) {
  Machine& machine = state.machine;
  set_screen_mode(machine.screen, ScreenMode::TEXT_80X25);
  clear_screen(machine.screen);
  set_colour(machine.screen, 7);
  // A tap anywhere on either screen goes on, as any key does.
  show_banner(machine.screen);
  // Other starts draw both screens as well but go straight through, so the screen passes through
  // the same modes and colours either way.
  if (start == StartKind::FULL) wait_key_or_tap(machine);
  clear_screen(machine.screen);
  show_instructions(machine.screen);
  if (start == StartKind::FULL) wait_key_or_tap(machine);
  clear_screen(machine.screen);
}

void prepare_graphics(ProgramState& state) {
  Machine& machine = state.machine;
  // From here to the menu (the title and its tune) nothing takes a tap.
  machine.keyboard.buffer.take_taps(false);
  Screen& screen = machine.screen;
  set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  hide_soft_keys(screen);
  // Soft keys are numbered from 1, so the last is SOFT_KEY_COUNT itself.
  for (int key = 1; key <= SOFT_KEY_COUNT; ++key) set_soft_key_text(screen, key, "");
  for (const int trap : {11, 14, 12, 13}) set_key_trap(machine, trap, KeyTrapState::OFF);
  state.captions.hide_caption = 1;
  set_colour(screen, 12, 0);
  clear_screen(screen);
  // Printed last, since the clear above would wipe it. It is left standing for the title step that
  // start_program runs next.
  move_text_cursor(screen, 12, 10);
  print_text(screen, "...... Working ......", true);
}

// Does not return normally, because run_menu loops for good: the way out is an exception, such as
// the ProgramEnd thrown by the quit question, which the caller has to catch. The graphics mode
// must be set before the title and the menu draw.
void start_program(ProgramState& state, StartKind start) {
  // The backend's voice is the language's, known before the first word.
  const Language& language = state.spoken_language();
  state.machine.platform->use_voice(language.voice, language.page_language);
  show_intro_screens(state, start);
  prepare_graphics(state);
  if (start == StartKind::FULL) {
    show_title_sequence(state);
  } else {
    // The title's preparation is still run when the title is not shown, so both kinds of start
    // pass through it before the menu.
    prepare_title_silently(state);
  }
  // run_menu is the key loop, so the first page has to be drawn before it starts.
  draw_menu(state);
  run_menu(state);
}

void show_game_stop(Machine& machine, const GameStop& stop) {
  const std::string message(error_message(stop.code()));
  // The message is an argument, not the format, so a percent sign in it prints as it stands.
  std::fprintf(stderr, "toly: %s\n", message.c_str());
  Screen& screen = machine.screen;
  // Columns count from 1. If the game stopped in the middle of a line, that line is ended first
  // and the message starts on one of its own.
  if (screen.cursor.column != 1) print_text(screen, "", true);
  print_text(screen, message, true);
}

}  // namespace toly
