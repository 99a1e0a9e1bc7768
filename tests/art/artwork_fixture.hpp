// Helpers for the artwork tests: where a drawing landed relative to its reference point.
#pragma once

#include <algorithm>
#include <climits>
#include <functional>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "art/art_step.hpp"
#include "media/draw_script.hpp"
#include "support/graphics_fixture.hpp"

namespace toly::testing {

// The smallest rectangle, relative to a reference point, holding every pixel that matches.
struct Extent {
  int left = INT_MAX;
  int right = INT_MIN;
  int top = INT_MAX;
  int bottom = INT_MIN;
  int pixels = 0;
};

class ArtworkTest : public GraphicsTest {
 protected:
  void move_pen(int x, int y) {
    screen.pen = Pen{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }

  void clear() { clear_screen(screen); }

  Extent extent_around(int x, int y, const std::function<bool(int)>& matches) const {
    Extent extent;
    for (int row = 0; row < SCREEN_HEIGHT; ++row) {
      for (int column = 0; column < SCREEN_WIDTH; ++column) {
        if (!matches(screen.pixel(column, row))) continue;
        extent.left = std::min(extent.left, column - x);
        extent.right = std::max(extent.right, column - x);
        extent.top = std::min(extent.top, row - y);
        extent.bottom = std::max(extent.bottom, row - y);
        ++extent.pixels;
      }
    }
    return extent;
  }
  Extent lit_extent_around(int x, int y) const {
    return extent_around(x, y, [](int colour) { return colour != 0; });
  }

  // The pixel at (dx, dy) from a reference point.
  int at(int x, int y, int dx, int dy) const { return screen.pixel(x + dx, y + dy); }

  GraphicsPage page() const { return screen.written(); }
};

// One picture drawn where SHAPES draws it, read back relative to its square's top-left corner.
class PictureSquareTest : public ArtworkTest {
 protected:
  static constexpr int SQUARE_X = 110;
  static constexpr int SQUARE_Y = 50;
  using Colours = std::set<int>;

  void draw(Recipe recipe) {
    clear();
    move_pen(SQUARE_X, SQUARE_Y);
    run_art_steps(screen, recipe);
  }
  int pixel(int dx, int dy) const { return at(SQUARE_X, SQUARE_Y, dx, dy); }
  bool in(const Colours& colours, int dx, int dy) const {
    return colours.count(pixel(dx, dy)) != 0;
  }
  // From the first to the last pixel of `colours` along row dy; 0 when there is none.
  int width_of_row(const Colours& colours, int dy) const {
    int first = -1;
    int last = -1;
    for (int dx = 0; dx < 100; ++dx) {
      if (!in(colours, dx, dy)) continue;
      if (first < 0) first = dx;
      last = dx;
    }
    return first < 0 ? 0 : last - first + 1;
  }

  // The 4-connected areas of `colours` in the picture square (and the row above it), each with
  // its extent, in the order they are met row by row. Diagonal neighbours count as touching when
  // `diagonal` is set, as along a drawn stroke.
  std::vector<Extent> areas(const Colours& colours, bool diagonal = false) const {
    std::vector<Extent> found;
    std::vector<bool> seen(101 * 101, false);
    for (int y0 = -1; y0 < 100; ++y0) {
      for (int x0 = 0; x0 < 100; ++x0) {
        if (seen[index(x0, y0)] || !in(colours, x0, y0)) continue;
        Extent area;
        std::queue<std::pair<int, int>> open;
        open.push({x0, y0});
        seen[index(x0, y0)] = true;
        while (!open.empty()) {
          const auto [x, y] = open.front();
          open.pop();
          area.left = std::min(area.left, x);
          area.right = std::max(area.right, x);
          area.top = std::min(area.top, y);
          area.bottom = std::max(area.bottom, y);
          ++area.pixels;
          for (const auto& [ox, oy] : NEIGHBOURS) {
            if (!diagonal && ox != 0 && oy != 0) continue;
            const int nx = x + ox;
            const int ny = y + oy;
            if (nx < 0 || nx >= 100 || ny < -1 || ny >= 100) continue;
            if (seen[index(nx, ny)] || !in(colours, nx, ny)) continue;
            seen[index(nx, ny)] = true;
            open.push({nx, ny});
          }
        }
        found.push_back(area);
      }
    }
    return found;
  }

 private:
  static constexpr std::pair<int, int> NEIGHBOURS[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                       {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  static std::size_t index(int x, int y) { return static_cast<std::size_t>((y + 1) * 101 + x); }
};

}  // namespace toly::testing
