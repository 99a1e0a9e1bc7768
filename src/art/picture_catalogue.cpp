/*
 * Looks a picture up by its letter number, runs its recipe from the Pen, then prints the caption
 * at a separate text position.
 */
#include "art/picture_catalogue.hpp"

#include "art/letter_number.hpp"
#include "media/numbers.hpp"

namespace toly {

void draw_picture(Screen& screen, const CaptionControl& captions, double letter) {
  const auto index = letter_index(letter);
  if (!index) return;
  const PictureRecipe& picture = PICTURE_CATALOGUE[*index];
  run_art_steps(screen, picture.steps);
  if (captions.hide_caption == 1) return;
  // The position is held in floats, so it is rounded first.
  move_text_cursor(screen, round_to_integer(captions.caption_row),
                   round_to_integer(captions.caption_column));
  print_text(screen, picture.caption, true);
}

}  // namespace toly
