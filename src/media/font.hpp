// The standard 8 x 8 code-page-437 character font, compiled into the program. Row 0 is the top
// row of a glyph; in each row the most significant bit is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace toly {

extern const std::array<std::array<std::uint8_t, 8>, 256> CP437_FONT;

}  // namespace toly
