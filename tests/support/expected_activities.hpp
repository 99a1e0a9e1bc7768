// The screens of the activities as the game should show them, composed from the artwork and the
// screen services at the coordinates, texts and colours the game's rules give, and a model of the
// random letters a frozen clock gives, to compare with what the real program showed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/numbers.hpp"
#include "media/primitives.hpp"
#include "media/screen.hpp"
#include "support/expected_screens.hpp"

namespace toly::testing {

// The clock every activity test freezes, and the seconds the game reseeds with.
inline const char* const FROZEN_CLOCK = "clock 09:30:00.00\nfreeze on\n";
constexpr double FROZEN_SECONDS = 9.5 * 3600;

// The game's random letters with the clock frozen: every round reseeds from the same seconds,
// and the low byte of the generator carries on from one draw to the next.
class RandomLetters {
 public:
  void reseed() { reseed_random(state_, FROZEN_SECONDS); }
  int next(int count) {
    return static_cast<int>(random_unit(state_) * static_cast<float>(count)) + 1;
  }

  // KEY CHASE's letter of a round.
  int chase_letter() {
    reseed();
    return next(26);
  }
  // The letter match game: three different letters, and the box (1 to 3) of the target.
  struct Puzzle {
    std::array<int, 3> letters;
    int target_box;
    int target() const { return letters[static_cast<std::size_t>(target_box - 1)]; }
  };
  Puzzle letter_match_puzzle() {
    reseed();
    Puzzle puzzle{};
    puzzle.letters[0] = next(26);
    do puzzle.letters[1] = next(26);
    while (puzzle.letters[1] == puzzle.letters[0]);
    do puzzle.letters[2] = next(26);
    while (puzzle.letters[2] == puzzle.letters[0] || puzzle.letters[2] == puzzle.letters[1]);
    puzzle.target_box = next(3);
    return puzzle;
  }
  // The missing letter game's first letter.
  int first_letter() {
    reseed();
    return next(24);
  }

 private:
  RandomState state_;
};

// Letters of both cases as key names.
inline std::string capital(int letter) {
  return std::string(1, static_cast<char>('A' + letter - 1));
}
inline std::string small(int letter) {
  return std::string(1, static_cast<char>('a' + letter - 1));
}

inline void print_at(Screen& screen, int row, int column, int colour, const std::string& text) {
  set_colour(screen, colour);
  move_text_cursor(screen, row, column);
  print_text(screen, text, true);
}

// The jet's whole flight: its image, made as at start, put at x = 3 and then from 4 to 236 in
// steps of 2, each put over the last; it ends at (236, 0) with its trail behind it.
inline void put_jet_at_flight_end(Screen& screen) {
  auto scratch = graphics_screen();
  draw_picture(*scratch, CaptionControl{1, 1, 1}, 10);
  const BlockImage jet = get_block(*scratch, {170, 140}, {250, 172}, 1836);
  put_block(screen, {3, 0}, jet, BlockAction::COPY);
  for (int x = 4; x <= 236; x += 2) put_block(screen, {x, 0}, jet, BlockAction::COPY);
}

inline const std::string RETRY_MESSAGE = "**** PLEASE TRY AGAIN **** ";

// SHAPES with nothing drawn yet: only the prompt.
inline GraphicsPage expected_shapes_prompt() {
  auto screen = graphics_screen();
  print_at(*screen, 23, 14, 14, "press a letter :");
  return screen->written();
}

// SHAPES after a key: the yellow frame, the picture of `letter` (0: the question mark) with its
// caption at row 4, column 18, and the prompt again.
inline GraphicsPage expected_shapes(int letter) {
  auto screen = graphics_screen();
  set_colour(*screen, 14);
  draw_box(*screen, {110, 50}, {210, 150}, 14);
  run_draw_script(*screen, "BM110,50");
  if (letter == 0) {
    draw_question_mark(*screen);
  } else {
    draw_picture(*screen, CaptionControl{0, 4, 18}, letter);
  }
  print_at(*screen, 23, 14, 14, "press a letter :");
  return screen->written();
}

enum class ChaseScreen { ASKING, TRY_AGAIN, RIGHT };

// KEY CHASE asking for `letter`, showing the retry message, or after a right answer and the jet.
inline GraphicsPage expected_key_chase(int letter, ChaseScreen shown) {
  auto screen = graphics_screen();
  print_at(*screen, 23, 10, 14, "PRESS THE LETTER :");
  run_draw_script(*screen, "BM215,100");
  draw_medium_strip(*screen);
  run_draw_script(*screen, "BM190,100");
  draw_capital_glyph(*screen, letter);
  if (shown == ChaseScreen::TRY_AGAIN) {
    print_at(*screen, 3, 8, 4, RETRY_MESSAGE);
    print_at(*screen, 23, 8, 4, RETRY_MESSAGE);
  } else if (shown == ChaseScreen::RIGHT) {
    run_draw_script(*screen, "BM250,100");
    draw_small_glyph(*screen, letter);
    print_at(*screen, 23, 8, 13, "     THAT'S RIGHT !!!!");
    set_colour(*screen, 4);
    run_draw_script(*screen, "BM15,40");
    draw_picture(*screen, CaptionControl{0, 19, 7}, letter);
    put_jet_at_flight_end(*screen);
  }
  return screen->written();
}

// A letter match puzzle of `selection` (3 to 6) with the cursor on `cursor_box` (1 to 3), the
// captions of Selections 3 and 4 in `caption_colour`.
inline GraphicsPage expected_letter_match(int selection, const RandomLetters::Puzzle& puzzle,
                                          int cursor_box, int caption_colour) {
  auto screen = graphics_screen();
  const bool capitals_in_boxes = selection == 3 || selection == 5;
  const int height = capitals_in_boxes ? 90 : 115;
  const int reference_y = capitals_in_boxes ? 172 : 145;
  const int cursor_x = (cursor_box - 1) * 113;
  draw_box(*screen, {cursor_x, 200 - height}, {cursor_x + 79, 199}, 4);
  if (selection == 3 || selection == 4) {
    const char* first[] = {selection == 3 ? "lower" : "UPPER", selection == 3 ? " UPPER" : " lower",
                           "   CASE"};
    const char* second[] = {"  Match", " the", "Letter"};
    for (int line = 0; line < 3; ++line)
      print_at(*screen, 1 + 2 * line, 2, caption_colour, first[line]);
    for (int line = 0; line < 3; ++line)
      print_at(*screen, 1 + 2 * line, 31, caption_colour, second[line]);
    run_draw_script(*screen, "BM155,52");
    draw_letter_strip(*screen);
    run_draw_script(*screen, "BM155,52");
    if (selection == 3) {
      draw_small_glyph(*screen, puzzle.target());
    } else {
      draw_capital_glyph(*screen, puzzle.target());
    }
  } else {
    set_colour(*screen, caption_colour);
    run_draw_script(*screen, "BM100,0");
    draw_picture(*screen, CaptionControl{1, 1, 1}, puzzle.target());
  }
  const int reference_x[] = {42, 155, 268};
  for (int box = 0; box < 3; ++box) {
    const std::string move =
        "BM" + std::to_string(reference_x[box]) + "," + std::to_string(reference_y);
    run_draw_script(*screen, move);
    draw_letter_strip(*screen);
    run_draw_script(*screen, move);
    if (capitals_in_boxes) {
      draw_capital_glyph(*screen, puzzle.letters[static_cast<std::size_t>(box)]);
    } else {
      draw_small_glyph(*screen, puzzle.letters[static_cast<std::size_t>(box)]);
    }
  }
  return screen->written();
}

// One smiling face centred at (x, y): yellow head, black eyes, three red arcs of smile.
inline void draw_face(Screen& screen, int x, int y) {
  draw_ellipse(screen, {x, y}, 28, 14, {}, 1.0);
  flood_fill(screen, {x, y}, 14, 14);
  draw_ellipse(screen, {x - 13, y - 8}, 5, 0, {}, 1.0);
  flood_fill(screen, {x - 13, y - 8}, 0, 0);
  draw_ellipse(screen, {x + 13, y - 8}, 5, 0, {}, 1.0);
  flood_fill(screen, {x + 13, y - 8}, 0, 0);
  for (int lift = 20; lift <= 22; ++lift) {
    draw_ellipse(screen, {x, y - lift}, 40, 4, ArcAngles{4.2, 5.2}, 1.0);
  }
}

// The praise screen for `letter`, with the jet at the end of its flight.
inline GraphicsPage expected_letter_match_praise(int letter) {
  auto screen = graphics_screen();
  run_draw_script(*screen, "BM162,115");
  draw_medium_strip(*screen);
  run_draw_script(*screen, "BM133,115");
  draw_capital_glyph(*screen, letter);
  run_draw_script(*screen, "BM188,115");
  draw_small_glyph(*screen, letter);
  draw_face(*screen, 38, 100);
  draw_face(*screen, 278, 98);
  print_at(*screen, 22, 11, 13, "  THAT'S RIGHT !!!!");
  put_jet_at_flight_end(*screen);
  return screen->written();
}

enum class MissingScreen { ASKING, TRY_AGAIN, RIGHT };

// The missing letter game of `selection` (7 small letters, 8 capitals) for `first` letter.
inline GraphicsPage expected_missing_letter(int selection, int first, MissingScreen shown) {
  auto screen = graphics_screen();
  auto glyph = [&](int letter) {
    if (selection == 7) {
      draw_small_glyph(*screen, letter);
    } else {
      draw_capital_glyph(*screen, letter);
    }
  };
  run_draw_script(*screen, "BM160,115");
  draw_wide_strip(*screen);
  run_draw_script(*screen, "BM100,115");
  glyph(first);
  run_draw_script(*screen, "BM150,115");
  glyph(first + 1);
  draw_box(*screen, {175, 63}, {225, 132}, 4);
  if (shown == MissingScreen::ASKING) {
    print_at(*screen, 3, 8, 14, "PRESS CORRECT LETTER ____ ");
  } else if (shown == MissingScreen::TRY_AGAIN) {
    print_at(*screen, 3, 8, 4, RETRY_MESSAGE);
    print_at(*screen, 23, 8, 4, RETRY_MESSAGE);
  } else {
    run_draw_script(*screen, "BM202,115");
    glyph(first + 2);
    print_at(*screen, 23, 8, 13, "***** THAT'S RIGHT ! ***** ");
    put_jet_at_flight_end(*screen);
  }
  return screen->written();
}

}  // namespace toly::testing

namespace toly::testing {

// Spaces from SHAPES to each Selection's item: the cursor visits 1, 3, 6, 7, 2, 4, 5, 8.
inline int spaces_to(int selection) {
  const int order[] = {1, 3, 6, 7, 2, 4, 5, 8};
  for (int i = 0; i < 8; ++i) {
    if (order[i] == selection) return i;
  }
  return -1;
}

// A key script that freezes the clock, skips the intro, waits for the menu after the title
// tune and enters the activity of `selection`, waiting until it asks for a key.
inline std::string enter_activity(int selection) {
  std::string script = std::string(FROZEN_CLOCK) + "key enter enter\nidle\n";
  for (int i = spaces_to(selection); i > 0; --i) script += "key space\n";
  return script + "key enter\nidle\n";
}

// The "wait" that lets at least `ticks` player ticks pass.
inline std::string wait_ticks(std::uint64_t ticks) {
  std::uint64_t ms = 0;
  while ((ms * 1193180 + 1024000) / 2048000 < ticks) ++ms;
  return "wait " + std::to_string(ms) + "\n";
}

// A right answer's flight: 118 puts of the jet, each shown for ten ticks. A dump this long after
// the answer catches the jet's last put, before the game goes on.
constexpr std::uint64_t JET_LANDED_TICKS = 117 * 10 + 5;

}  // namespace toly::testing
