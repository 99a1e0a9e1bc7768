// Reads back a PNG file the game or its tools wrote, through libpng's simplified reader.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace toly::testing {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // rows top to bottom, in the format asked for
};

// The file's pixels in `format` (PNG_FORMAT_RGB, PNG_FORMAT_RGBA, ...); 0 x 0 with no bytes when
// the file cannot be read as a PNG.
inline PngPixels read_png_pixels(const std::filesystem::path& path, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = format;
  PngPixels pixels;
  pixels.bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.bytes.data(), 0, nullptr)) return {};
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  return pixels;
}

}  // namespace toly::testing
