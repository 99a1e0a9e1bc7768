/*
 * Finds a letter's table row, runs its steps, then prints a caption; the shorter overload only
 * supplies the catalogue's own caption.
 */
#include "art/picture_catalogue.hpp"

#include "art/letter_number.hpp"
#include "media/numbers.hpp"

namespace toly {

void draw_picture(Screen& screen, const CaptionControl& captions, double letter) {
  const auto index = letter_index(letter);
  // Needed here too, as the caption is read before the other overload checks.
  if (!index) return;
  draw_picture(screen, captions, letter, PICTURE_CATALOGUE[*index].caption);
}

void draw_picture(Screen& screen, const CaptionControl& captions, double letter,
                  std::string_view caption) {
  const auto index = letter_index(letter);
  if (!index) return;
  // The steps move the Pen and nothing restores it, so place it again before another picture.
  run_art_steps(screen, PICTURE_CATALOGUE[*index].steps);
  if (captions.hide_caption == 1) return;
  move_text_cursor(screen, round_to_integer(captions.caption_row),
                   round_to_integer(captions.caption_column));
  print_text(screen, caption, true);
}

}  // namespace toly
