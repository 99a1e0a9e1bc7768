// How long the artwork takes to draw: all 52 letter glyphs, and all 26 pictures, each on a
// freshly cleared page as the game draws them.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/captions.hpp"
#include "art/glyphs.hpp"
#include "art/picture_catalogue.hpp"
#include "media/screen.hpp"

namespace {

// Both benchmarks call this before their timing loop, so neither the allocation nor the mode
// change is counted.
std::unique_ptr<toly::Screen> graphics_screen() {
  auto screen = std::make_unique<toly::Screen>();
  toly::set_screen_mode(*screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
  return screen;
}

// One iteration is 52 clears and 52 glyphs, so the reported time includes the clearing.
void all_52_glyphs(benchmark::State& state) {
  const auto screen = graphics_screen();
  for (auto _ : state) {
    for (int letter = 1; letter <= 26; ++letter) {
      toly::clear_screen(*screen);
      toly::draw_capital_glyph(*screen, letter);
      toly::clear_screen(*screen);
      toly::draw_small_glyph(*screen, letter);
    }
    // Nothing else reads the pixels, so this keeps the compiler from dropping the drawing as
    // unused work.
    benchmark::DoNotOptimize(screen->written().data());
  }
}
BENCHMARK(all_52_glyphs)->Unit(benchmark::kMicrosecond);

void all_26_pictures(benchmark::State& state) {
  const auto screen = graphics_screen();
  const toly::CaptionControl hidden{1, 1, 1};
  for (auto _ : state) {
    for (int letter = 1; letter <= 26; ++letter) {
      toly::clear_screen(*screen);
      // Set anew for each letter, so that every picture starts from the same point, wherever the
      // one before left the pen.
      screen->pen = toly::Pen{110, 50};
      toly::draw_picture(*screen, hidden, letter);
    }
    benchmark::DoNotOptimize(screen->written().data());
  }
}
BENCHMARK(all_26_pictures)->Unit(benchmark::kMicrosecond);

}  // namespace
