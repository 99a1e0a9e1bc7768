// Pictures of the screen for tests and reviews: PNG files through libpng, of the RGB form of a
// graphics page or of the text screen (platform/common/shown_picture.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/shown_picture.hpp"

namespace toly {

// Writes width x height RGB pixels (3 bytes each, rows top to bottom). False when the file
// cannot be written.
bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
// The same with a fourth byte a pixel: its opacity, 0 (see-through) to 255.
bool write_rgba_png(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);
// The RGB picture into a stream the caller opened and closes; false when it could not be written.
bool write_rgb_png(std::FILE* stream, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace toly
