// The picture's place in the window and its scaling there, with crisp pixels, and the way back
// from a point of the window to the screen pixel under it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/keyboard.hpp"

namespace toly {

// Where a 4:3 picture goes in an output of width x height: as large as fits, centred.
SDL_Rect letterbox(int width, int height);

// Scales a width x height picture (rows `picture_stride` pixels apart) to out_width x out_height
// pixels at `out` (rows `out_stride` apart), each the nearest one, picked as SDL's scaled copy
// picks them.
void scale_picture(const std::uint32_t* picture, int picture_stride, int width, int height,
                   std::uint32_t* out, int out_stride, int out_width, int out_height);

// The source column of each output column, for a picture `width` pixels wide shown `out_width`
// wide; made again only when one of the two changes.
class ScaleColumns {
 public:
  const std::vector<std::uint32_t>& of(int width, int out_width);

 private:
  int width_ = 0;
  int out_width_ = 0;
  std::vector<std::uint32_t> columns_;
};

// The output rows [first, end) that a scaling writes.
struct OutputRows {
  int first = 0;
  int end = 0;
};

// The same scaling of a picture of colour numbers (one byte a pixel, rows `picture_stride` bytes
// apart), each output pixel the packed colour of its number among `colours`. Only the output rows
// shown from the picture's rows [first_row, end_row) are written (all of them by default): the
// rows of the output the others make are left as they are. Returns the rows it wrote.
OutputRows scale_colour_numbers(const std::uint8_t* picture, int picture_stride, int width,
                                int height, const std::array<std::uint32_t, 16>& colours,
                                std::uint32_t* out, int out_stride, int out_width, int out_height,
                                ScaleColumns& columns, int first_row = 0, int end_row = -1);

// The screen pixel under the point (x, y) of the output, where the picture is shown at
// `picture`: in the graphics screen's 320 x 200 pixels in the text mode too, whose 640 columns
// of the font fill the same place. Nothing for a point on the bands beside the picture.
std::optional<Tap> tap_on_picture(const SDL_Rect& picture, double x, double y);

}  // namespace toly
