// A graphics-mode Screen on the heap, with helpers to read back what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "media/errors.hpp"
#include "media/screen.hpp"

namespace toly::testing {

using PixelSet = std::set<std::pair<int, int>>;

class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() : screen_holder(std::make_unique<Screen>()), screen(*screen_holder) {
    set_screen_mode(screen, ScreenMode::GRAPHICS_320X200, 0, 0);
  }

  // Every pixel of the written page that is not colour 0.
  PixelSet lit_pixels() const {
    PixelSet lit;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (screen.pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  int count_colour(int colour) const {
    int count = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) count += screen.pixel(x, y) == colour;
    }
    return count;
  }

  std::unique_ptr<Screen> screen_holder;
  Screen& screen;
};

// Runs `action` and returns the error it stopped the program with, if any.
template <typename Action>
std::optional<ErrorCode> stop_of(Action&& action) {
  try {
    action();
  } catch (const GameStop& stop) {
    return stop.code();
  }
  return std::nullopt;
}

}  // namespace toly::testing
