#include "app/quit.hpp"

#include <string>

#include "activities/context.hpp"
#include "media/errors.hpp"
#include "media/keyboard.hpp"

namespace toly {
namespace {

constexpr char HEART = 3;
// The letter the question asks for: Y, to stop.
constexpr float LETTER_Y = 25;

}  // namespace

void ask_quit(ProgramState& state) {
  Screen& screen = state.machine.screen;
  set_colour(screen, 4);
  const std::string hearts(29, HEART);
  const std::string side = HEART + std::string(27, ' ') + HEART + std::string(4, ' ');
  move_text_cursor(screen, 9, 6);
  print_text(screen, hearts, true);
  for (int row = 10; row <= 16; ++row) {
    move_text_cursor(screen, row, 6);
    print_text(screen, side, true);
  }
  move_text_cursor(screen, 17, 6);
  print_text(screen, hearts + std::string(4, ' '), true);
  set_colour(screen, 4);
  move_text_cursor(screen, 12, 9);
  print_text(screen, " DO YOU WISH TO QUIT ?", true);
  move_text_cursor(screen, 14, 9);
  // Said before the prompt is printed, at the same instant: the line input waits right after it.
  // The question takes no tap.
  state.machine.keyboard.buffer.take_taps(false);
  say(state, state.spoken_language().sentences.quit_question, LETTER_Y);
  const std::string answer = read_line(state.machine, "   Y = YES  N = NO  ");
  if (answer == "Y" || answer == "y") throw ProgramEnd{0};
  clear_screen(screen);
}

}  // namespace toly
