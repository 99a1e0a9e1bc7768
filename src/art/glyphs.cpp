/*
 * Letters pass through a checked lookup into a table of 26 recipes, strips run a single command
 * string, and all of them draw from wherever the caller left the Pen.
 */
#include "art/glyphs.hpp"

#include "art/letter_number.hpp"
#include "media/draw_script.hpp"

namespace toly {
namespace {

// A number such as 27 or 1.5 yields no index, so the table is not touched.
void draw_glyph(Screen& screen, const std::array<Recipe, 26>& glyphs, double letter) {
  if (const auto index = letter_index(letter)) run_art_steps(screen, glyphs[*index]);
}

}  // namespace

void draw_capital_glyph(Screen& screen, double letter) {
  draw_glyph(screen, CAPITAL_GLYPHS, letter);
}
void draw_small_glyph(Screen& screen, double letter) {
  draw_glyph(screen, SMALL_GLYPHS, letter);
}

void draw_letter_strip(Screen& screen) {
  run_draw_script(screen, LETTER_STRIP);
}
void draw_medium_strip(Screen& screen) {
  run_draw_script(screen, MEDIUM_STRIP);
}
void draw_wide_strip(Screen& screen) {
  run_draw_script(screen, WIDE_STRIP);
}

void draw_question_mark(Screen& screen) {
  run_art_steps(screen, QUESTION_MARK_RECIPE);
}

}  // namespace toly
