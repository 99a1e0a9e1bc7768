#include "art/icon.hpp"

#include <algorithm>
#include <memory>

#include "art/captions.hpp"
#include "art/picture_catalogue.hpp"
#include "media/draw_script.hpp"
#include "media/screen.hpp"

namespace toly {
namespace {

constexpr int GROUND = ICON_GROUND;
constexpr double ROW_HEIGHT = 1.2;  // a pixel's height on a 4:3 screen, in pixel widths
constexpr double MARGIN = 0.06;     // free border on each side, as a part of the icon's width
// The maskable icon's border: the apple's square then lies inside the circle of 80 % of the width.
constexpr double MASKABLE_MARGIN = 0.22;
constexpr int SAMPLES = 8;  // samples per icon pixel in each direction
constexpr int APPLE = 1;    // the picture of the letter A

struct Box {
  int left = SCREEN_WIDTH, top = SCREEN_HEIGHT, right = -1, bottom = -1;
};

// The region of the page that the icon shows, in pixel columns and rows.
struct Region {
  double left, top, width, height;
};

std::unique_ptr<Screen> draw_apple() {
  auto screen = std::make_unique<Screen>();
  set_screen_mode(*screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  set_colour(*screen, 15);
  clear_screen(*screen);
  const CaptionControl hidden{1, 1, 1};
  run_draw_script(*screen, "BM110,50");
  draw_picture(*screen, hidden, APPLE);
  return screen;
}

Box drawn_box(const GraphicsPage& page) {
  Box box;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (page[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] == GROUND) continue;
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

std::uint8_t colour_at(const GraphicsPage& page, double x, double y) {
  const int column = static_cast<int>(x < 0 ? x - 1 : x);
  const int row = static_cast<int>(y < 0 ? y - 1 : y);
  if (column < 0 || column >= SCREEN_WIDTH || row < 0 || row >= SCREEN_HEIGHT) {
    return GROUND;
  }
  return page[static_cast<std::size_t>(row * SCREEN_WIDTH + column)];
}

Icon sample_icon(const GraphicsPage& page, const Region& region, int size) {
  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, GROUND), {}};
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

}  // namespace

Icon draw_icon(int size, IconShape shape) {
  const std::unique_ptr<Screen> screen = draw_apple();
  const GraphicsPage& page = screen->written();
  const Box box = drawn_box(page);
  if (box.right < 0) return {size, {}, screen->palette, shape};
  Icon icon = sample_icon(
      page, square_around(box, shape == IconShape::MASKABLE ? MASKABLE_MARGIN : MARGIN), size);
  icon.palette = screen->palette;
  icon.shape = shape;
  return icon;
}

std::vector<std::uint8_t> icon_rgba(const Icon& icon) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(icon.colours.size() * 4);
  for (const std::uint8_t colour : icon.colours) {
    const Rgb shown = display_colour(icon.palette[colour & 15]);
    rgba.insert(rgba.end(),
                {shown.red, shown.green, shown.blue,
                 static_cast<std::uint8_t>(
                     colour == ICON_GROUND && icon.shape == IconShape::PLAIN ? 0 : 255)});
  }
  return rgba;
}

}  // namespace toly
