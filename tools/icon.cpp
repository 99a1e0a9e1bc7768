// toly-icon DIR [SIZE...]: draws the game's icon, the apple of the letter A, from the game's own
// picture recipe and writes it as DIR/SIZE.png (16, 32, 48, 64, 128 and 256 pixels square, with a
// transparent ground) and DIR/toly.xpm (32 x 32, for menus that still read XPM). Given sizes, it
// writes only those PNGs (the web page's install wants 192 and 512).
// toly-icon --maskable DIR SIZE...: the same apple, smaller, on an opaque black ground that fills
// the square, as DIR/maskable-SIZE.png: a launcher may cut such an icon to any shape (a circle, a
// rounded square) and the apple stays whole inside the middle circle of 80 % that all of them keep.
//
// The apple is drawn on a black graphics page as the letter game shows it. On a 4:3 screen the
// game's pixels are 1.2 times as tall as they are wide, so the icon takes a region 1.2 times as
// wide in pixels as it is tall in rows, and the apple keeps its shape. Each icon pixel gets the
// colour that covers most of its part of that region, so every size stays in the game's own
// colours with hard edges, never blurred.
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

#include "art/captions.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/screen.hpp"
#include "platform/png_writer.hpp"

namespace {

using toly::Screen;

constexpr int GROUND = 0;           // the page's cleared colour: transparent in the icon
constexpr double ROW_HEIGHT = 1.2;  // a pixel's height on a 4:3 screen, in pixel widths
constexpr double MARGIN = 0.06;     // free border on each side, as a part of the icon's width
// The maskable icon's border: the apple's square then lies inside the circle of 80 % of the width.
constexpr double MASKABLE_MARGIN = 0.22;
constexpr int SAMPLES = 8;  // samples per icon pixel in each direction
constexpr int APPLE = 1;    // the picture of the letter A
constexpr int SIZES[] = {16, 32, 48, 64, 128, 256};
constexpr int XPM_SIZE = 32;

struct Box {
  int left = toly::SCREEN_WIDTH, top = toly::SCREEN_HEIGHT, right = -1, bottom = -1;
};

// The region of the page that the icon shows, in pixel columns and rows.
struct Region {
  double left, top, width, height;
};

// One icon: colour numbers, GROUND where it is transparent.
struct Icon {
  int size;
  std::vector<std::uint8_t> colours;
};

std::unique_ptr<Screen> draw_apple() {
  auto screen = std::make_unique<Screen>();
  toly::set_screen_mode(*screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
  toly::set_colour(*screen, 15);
  toly::clear_screen(*screen);
  const toly::CaptionControl hidden{1, 1, 1};
  toly::run_draw_script(*screen, "BM110,50");
  toly::draw_picture(*screen, hidden, APPLE);
  return screen;
}

Box drawn_box(const toly::GraphicsPage& page) {
  Box box;
  for (int y = 0; y < toly::SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < toly::SCREEN_WIDTH; ++x) {
      if (page[static_cast<std::size_t>(y * toly::SCREEN_WIDTH + x)] == GROUND) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// A square on the 4:3 screen around the box, centred on it, with the margin on every side.
Region square_around(const Box& box, double margin) {
  const double width = box.right - box.left + 1;
  const double shown_height = (box.bottom - box.top + 1) * ROW_HEIGHT;
  const double side = std::max(width, shown_height) / (1.0 - 2.0 * margin);
  const double centre_x = (box.left + box.right + 1) / 2.0;
  const double centre_y = (box.top + box.bottom + 1) / 2.0;
  return {centre_x - side / 2.0, centre_y - side / ROW_HEIGHT / 2.0, side, side / ROW_HEIGHT};
}

std::uint8_t colour_at(const toly::GraphicsPage& page, double x, double y) {
  const int column = static_cast<int>(x < 0 ? x - 1 : x);
  const int row = static_cast<int>(y < 0 ? y - 1 : y);
  if (column < 0 || column >= toly::SCREEN_WIDTH || row < 0 || row >= toly::SCREEN_HEIGHT) {
    return GROUND;
  }
  return page[static_cast<std::size_t>(row * toly::SCREEN_WIDTH + column)];
}

Icon sample_icon(const toly::GraphicsPage& page, const Region& region, int size) {
  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, GROUND)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, 16> votes{};
      for (int sy = 0; sy < SAMPLES; ++sy) {
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const double u = (x + (sx + 0.5) / SAMPLES) / size;
          const double v = (y + (sy + 0.5) / SAMPLES) / size;
          ++votes[colour_at(page, region.left + u * region.width, region.top + v * region.height) &
                  15];
        }
      }
      // The colour with the most votes; on a tie the lower colour number, so that the result
      // never depends on anything but the picture.
      const auto most = std::max_element(votes.begin(), votes.end());
      icon.colours[static_cast<std::size_t>(y * size + x)] =
          static_cast<std::uint8_t>(most - votes.begin());
    }
  }
  return icon;
}

bool write_icon_png(const std::filesystem::path& path, const Icon& icon,
                    const std::array<std::uint8_t, 16>& palette, bool opaque) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(icon.colours.size() * 4);
  for (const std::uint8_t colour : icon.colours) {
    const toly::Rgb shown = toly::display_colour(palette[colour]);
    rgba.insert(rgba.end(), {shown.red, shown.green, shown.blue,
                             static_cast<std::uint8_t>(colour == GROUND && !opaque ? 0 : 255)});
  }
  return toly::write_rgba_png(path.string(), icon.size, icon.size, rgba);
}

// An XPM image: one character per colour, "None" for the transparent ground.
bool write_xpm(const std::filesystem::path& path, const Icon& icon,
               const std::array<std::uint8_t, 16>& palette) {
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

  const std::unique_ptr<Screen> screen = draw_apple();
  const toly::GraphicsPage& page = screen->written();
  const Box box = drawn_box(page);
  if (box.right < 0) {
    std::fprintf(stderr, "toly-icon: the apple drew nothing\n");
    return 1;
  }
  const Region region = square_around(box, maskable ? MASKABLE_MARGIN : MARGIN);
  for (const int size : sizes) {
    const auto path = directory / ((maskable ? "maskable-" : "") + std::to_string(size) + ".png");
    if (!write_icon_png(path, sample_icon(page, region, size), screen->palette, maskable)) {
      return fail(path);
    }
  }
  if (argc > 2) return 0;
  const auto xpm = directory / "toly.xpm";
  if (!write_xpm(xpm, sample_icon(page, region, XPM_SIZE), screen->palette)) return fail(xpm);
  return 0;
}
