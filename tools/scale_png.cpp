// toly-scale-png IN OUT XFACTOR YFACTOR: enlarges a screenshot of the game by whole factors, each
// pixel becoming an XFACTOR x YFACTOR block, so the pictures for the README and the software
// centres stay as crisp as the screen. With 5 and 6 a 320 x 200 screen becomes 1600 x 1200,
// the 4:3 shape it has on the monitor.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/png_writer.hpp"

namespace {

constexpr int LARGEST_FACTOR = 16;

int read_factor(const char* text) {
  char* end = nullptr;
  const long factor = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || factor < 1 || factor > LARGEST_FACTOR) return 0;
  return static_cast<int>(factor);
}

}  // namespace

int main(int argc, char** argv) {
  const int x_factor = argc == 5 ? read_factor(argv[3]) : 0;
  const int y_factor = argc == 5 ? read_factor(argv[4]) : 0;
  if (x_factor == 0 || y_factor == 0) {
    std::fprintf(stderr, "usage: toly-scale-png IN OUT XFACTOR YFACTOR   (factors 1 to %d)\n",
                 LARGEST_FACTOR);
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "toly-scale-png: cannot read %s: %s\n", argv[1], image.message);
    return 2;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "toly-scale-png: cannot read %s: %s\n", argv[1], image.message);
    return 2;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  const int wide = width * x_factor;
  const int tall = height * y_factor;
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(wide) * tall * 3);
  for (int y = 0; y < tall; ++y) {
    for (int x = 0; x < wide; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y / y_factor) * width + x / x_factor) * 3;
      const std::size_t to = (static_cast<std::size_t>(y) * wide + x) * 3;
      for (int channel = 0; channel < 3; ++channel) scaled[to + channel] = pixels[from + channel];
    }
  }
  if (!toly::write_rgb_png(argv[2], wide, tall, scaled)) {
    std::fprintf(stderr, "toly-scale-png: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
