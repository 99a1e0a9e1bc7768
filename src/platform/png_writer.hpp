// Pictures of the screen for tests and reviews: PNG files through libpng, and the RGB form of a
// graphics page or of the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/screen.hpp"

namespace toly {

// Writes width x height RGB pixels (3 bytes each, rows top to bottom). False when the file
// cannot be written.
bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
// The same with a fourth byte a pixel: its opacity, 0 (see-through) to 255.
bool write_rgba_png(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);

// A graphics page as 320 x 200 RGB pixels, colour numbers shown through the palette.
std::vector<std::uint8_t> page_rgb(const GraphicsPage& page,
                                   const std::array<std::uint8_t, 16>& palette);

// The text screen as 640 x 200 RGB pixels: 80 x 25 cells of 8 x 8.
std::vector<std::uint8_t> text_rgb(const TextPage& text);

}  // namespace toly
