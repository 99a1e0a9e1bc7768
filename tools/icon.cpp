// toly-icon DIR [SIZE...]: draws the game's icon, the apple of the letter A, from the game's own
// picture recipe and writes it as DIR/SIZE.png (16, 32, 48, 64, 128 and 256 pixels square, with a
// transparent ground) and DIR/toly.xpm (32 x 32, for menus that still read XPM). Given sizes, it
// writes only those PNGs (the web page's install wants 192 and 512).
// toly-icon --maskable DIR SIZE...: the same apple, smaller, on an opaque black ground that fills
// the square, as DIR/maskable-SIZE.png: a launcher may cut such an icon to any shape (a circle, a
// rounded square) and the apple stays whole inside the middle circle of 80 % that all of them keep.
// The drawing itself is the game's (art/icon.hpp), which also gives the window its icon.
#include "art/icon.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "media/screen.hpp"
#include "platform/common/png_writer.hpp"

namespace {

using toly::Screen;

constexpr int GROUND = toly::ICON_GROUND;
constexpr int SIZES[] = {16, 32, 48, 64, 128, 256};
constexpr int XPM_SIZE = 32;

using toly::Icon;

bool write_icon_png(const std::filesystem::path& path, const Icon& icon) {
  return toly::write_rgba_png(path.string(), icon.size, icon.size, toly::icon_rgba(icon));
}

// An XPM image: one character per colour, "None" for the transparent ground.
bool write_xpm(const std::filesystem::path& path, const Icon& icon) {
  const std::array<std::uint8_t, 16>& palette = icon.palette;
  constexpr const char* KEYS = " abcdefghijklmno";
  std::array<bool, 16> used{};
  for (const std::uint8_t colour : icon.colours) used[colour] = true;
  used[GROUND] = true;
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *toly[] = {\n";
  out << "\"" << icon.size << " " << icon.size << " " << std::count(used.begin(), used.end(), true)
      << " 1\",\n";
  for (int colour = 0; colour < 16; ++colour) {
    if (!used[static_cast<std::size_t>(colour)]) continue;
    if (colour == GROUND) {
      out << "\"" << KEYS[colour] << " c None\",\n";
      continue;
    }
    const toly::Rgb shown = toly::display_colour(palette[static_cast<std::size_t>(colour)]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", shown.red, shown.green, shown.blue);
    out << "\"" << KEYS[colour] << " c " << hex << "\",\n";
  }
  for (int y = 0; y < icon.size; ++y) {
    out << "\"";
    for (int x = 0; x < icon.size; ++x) {
      out << KEYS[icon.colours[static_cast<std::size_t>(y * icon.size + x)]];
    }
    out << (y + 1 < icon.size ? "\",\n" : "\"\n");
  }
  out << "};\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc < 2 || (maskable && argc < 3)) {
    std::fprintf(stderr, "usage: toly-icon DIR [SIZE...] | toly-icon --maskable DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::vector<int> sizes(std::begin(SIZES), std::end(SIZES));
  if (argc > 2) sizes.clear();
  for (int n = 2; n < argc; ++n) {
    char* end = nullptr;
    const long size = std::strtol(argv[n], &end, 10);
    if (*end != '\0' || size < 1 || size > 4096) {
      std::fprintf(stderr, "toly-icon: not a size from 1 to 4096: %s\n", argv[n]);
      return 2;
    }
    sizes.push_back(static_cast<int>(size));
  }
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  const auto fail = [](const std::filesystem::path& path) {
    std::fprintf(stderr, "toly-icon: cannot write %s\n", path.string().c_str());
    return 2;
  };
  if (!std::filesystem::is_directory(directory)) return fail(directory);

  const toly::IconShape shape = maskable ? toly::IconShape::MASKABLE : toly::IconShape::PLAIN;
  for (const int size : sizes) {
    const Icon icon = toly::draw_icon(size, shape);
    if (icon.colours.empty()) {
      std::fprintf(stderr, "toly-icon: the apple drew nothing\n");
      return 1;
    }
    const auto path = directory / ((maskable ? "maskable-" : "") + std::to_string(size) + ".png");
    if (!write_icon_png(path, icon)) return fail(path);
  }
  if (argc > 2) return 0;
  const auto xpm = directory / "toly.xpm";
  if (!write_xpm(xpm, toly::draw_icon(XPM_SIZE))) return fail(xpm);
  return 0;
}
