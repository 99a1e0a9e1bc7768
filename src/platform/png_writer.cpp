/*
 * Encodes 8-bit RGB or RGBA pixels held in memory as a PNG file through libpng. The two public
 * functions only pair a channel count with its colour type; the shared writer checks the buffer,
 * opens the path, then writes header, rows and end in that order. Any failure comes back as false.
 */
#include "platform/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

namespace toly {

namespace {

// Rows top to bottom, `channels` bytes a pixel of the given libpng colour type.
bool write_png(const std::string& path, int width, int height, int channels, int colour_type,
               const std::vector<std::uint8_t>& pixels) {
  const std::size_t row_bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // The buffer must fit exactly: 320 x 200 with 3 channels needs 960 * 200 = 192000 bytes. Checked
  // before opening, so a bad call leaves an existing file untouched.
  if (width <= 0 || height <= 0 || pixels.size() != row_bytes * static_cast<std::size_t>(height))
    return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports a failure in any later call by jumping back here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * row_bytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A full disk may show only when the last bytes go out, on closing.
  const bool flushed = std::fflush(file.get()) == 0;
  // Releasing the pointer first keeps its deleter from closing the file twice.
  return std::fclose(file.release()) == 0 && flushed;
}

}  // namespace

bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb) {
  return write_png(path, width, height, 3, PNG_COLOR_TYPE_RGB, rgb);
}

bool write_rgba_png(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
  return write_png(path, width, height, 4, PNG_COLOR_TYPE_RGB_ALPHA, rgba);
}

}  // namespace toly
