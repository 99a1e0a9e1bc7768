// The graphics primitives: lines with the quarter-early raster, box outlines, ellipses and arcs
// with aspect and angles, the span flood fill, and block images. All draw on the written page,
// clip to the screen and leave the Pen and the drawing colour as the game expects.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/screen.hpp"

namespace toly {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

constexpr int NO_COLOUR = -1;  // stands for the foreground

// A stored rectangle of pixels. Its size against its storage is counted as the original's planar
// layout would: a 4-byte header, then per row four bit planes packed 8 pixels to a byte.
struct BlockImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one colour number each
  std::size_t storage_bytes = 0;     // the room reserved for this image
};

enum class BlockAction { XOR, COPY };

// Bytes an image of width x height takes in the planar layout.
constexpr std::size_t block_image_bytes(int width, int height) {
  return 4 + static_cast<std::size_t>(height) * 4 * static_cast<std::size_t>((width + 7) / 8);
}
static_assert(block_image_bytes(101, 21) == 1096);
static_assert(block_image_bytes(81, 33) == 1456);
static_assert(block_image_bytes(80, 115) == 4604);

// A line in colour c, clipped; both ends set. Does not touch the Pen.
void draw_line_pixels(Screen& screen, Point from, Point to, int colour);

// The primitives as the game calls them: points are absolute, the Pen is updated.
void draw_line(Screen& screen, Point from, Point to, int colour);
void draw_box(Screen& screen, Point corner1, Point corner2, int colour);
struct ArcAngles {
  std::optional<double> start;
  std::optional<double> end;
};
void draw_ellipse(Screen& screen, Point centre, double radius, int colour, ArcAngles angles = {},
                  std::optional<double> aspect = std::nullopt);
void flood_fill(Screen& screen, Point seed, int fill_colour, int border_colour);
// `storage_bytes` is the room the caller reserved; a larger image is an error.
BlockImage get_block(Screen& screen, Point corner1, Point corner2, std::size_t storage_bytes);
void put_block(Screen& screen, Point top_left, const BlockImage& image, BlockAction action);

}  // namespace toly
