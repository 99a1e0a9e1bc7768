/*
 * Draws a page or the text screen with the displays' own templates into a temporary buffer of
 * 32-bit pixels, then splits each pixel into three bytes.
 */
#include "platform/common/shown_picture.hpp"

namespace toly {
namespace {

// Red goes lowest because unpacked_rgb takes the low byte first: red 1, green 2, blue 3 pack to
// 0x030201 and come out as 1, 2, 3. The two must change together.
std::uint32_t packed_rgb(Rgb colour) {
  return std::uint32_t{colour.red} | (std::uint32_t{colour.green} << 8) |
         (std::uint32_t{colour.blue} << 16);
}

std::vector<std::uint8_t> unpacked_rgb(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t pixel : pixels) {
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
                           static_cast<std::uint8_t>(pixel >> 16)});
  }
  return rgb;
}

}  // namespace

std::vector<std::uint8_t> page_rgb(const GraphicsPage& page,
                                   const std::array<std::uint8_t, 16>& palette, bool bright) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
  // The pitch counts bytes, not pixels: 320 pixels of 4 bytes make 1280.
  shown_picture_detail::draw_page(page,
                                  shown_picture_detail::packed_palette(palette, bright, packed_rgb),
                                  reinterpret_cast<std::uint8_t*>(pixels.data()), SCREEN_WIDTH * 4);
  return unpacked_rgb(pixels);
}

std::vector<std::uint8_t> text_rgb(const TextPage& text, bool bright) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(TEXT_PICTURE_WIDTH) *
                                    SHOWN_PICTURE_HEIGHT);
  // Attribute 0x1E gives ink 14 on paper 1; its top bit is ignored.
  shown_picture_detail::draw_text_screen(
      text, shown_picture_detail::packed_standard_colours(bright, packed_rgb),
      reinterpret_cast<std::uint8_t*>(pixels.data()), TEXT_PICTURE_WIDTH * 4);
  return unpacked_rgb(pixels);
}

}  // namespace toly
