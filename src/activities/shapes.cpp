// SHAPES: free play. Every key but Escape draws something in the yellow frame: the picture of a
// letter key's object, in either case, and the question mark for any other key. A tap anywhere
// says again what the frame shows, or asks again for a letter.
#include "activities/activities.hpp"
#include "activities/answers.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/keyboard.hpp"
#include "media/primitives.hpp"

namespace toly {

void run_shapes(Context& context) {
  Screen& screen = context.machine.screen;
  context.machine.keyboard.buffer.take_taps(true);
  clear_screen(screen);
  context.captions.caption_row = 4;
  context.captions.caption_column = 18;
  std::optional<float> shown_letter;
  for (;;) {
    // Printed in the colour the menu left, yellow.
    print_at(screen, 23, 14, "press a letter :");
    auto say_shown = [&] {
      if (shown_letter) {
        context.say(context.sentences().shapes_letter, *shown_letter);
      } else {
        context.say(context.sentences().shapes_prompt);
      }
    };
    say_shown();
    KeyOrTap input = wait_key_or_tap(context.machine);
    for (; input.key.empty(); input = wait_key_or_tap(context.machine)) say_shown();
    const int key_code = key_code_of(input.key);
    if (key_code == ESCAPE_KEY) return;
    clear_screen(screen);
    draw_box(screen, {110, 50}, {210, 150}, 14);
    run_draw_script(screen, "BM110,50");
    shown_letter = letter_of_key_code(key_code);
    if (shown_letter) {
      context.draw_picture(*shown_letter);
    } else {
      draw_question_mark(screen);
    }
  }
}

}  // namespace toly
