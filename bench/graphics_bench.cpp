// Speed of the drawing services: a cleared page with the title frames, a radius-40 ellipse and
// the fill of a closed 150 x 150 outline.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/title.hpp"
#include "media/draw_script.hpp"
#include "media/primitives.hpp"
#include "media/screen.hpp"

namespace {

std::unique_ptr<toly::Screen> graphics_screen() {
  auto screen = std::make_unique<toly::Screen>();
  toly::set_screen_mode(*screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);
  return screen;
}

void ClearAndDrawTitleFrames(benchmark::State& state) {
  auto screen = graphics_screen();
  for (auto _ : state) {
    toly::clear_screen(*screen);
    toly::run_draw_script(*screen, toly::TITLE_FRAMES);
    benchmark::DoNotOptimize(screen->written().data());
  }
}
BENCHMARK(ClearAndDrawTitleFrames)->Unit(benchmark::kMicrosecond);

void EllipseOfRadius40(benchmark::State& state) {
  auto screen = graphics_screen();
  for (auto _ : state) {
    toly::draw_ellipse(*screen, {160, 100}, 40, 14);
    benchmark::DoNotOptimize(screen->written().data());
  }
}
BENCHMARK(EllipseOfRadius40)->Unit(benchmark::kMicrosecond);

void FloodFillOf150By150Outline(benchmark::State& state) {
  auto screen = graphics_screen();
  int colour = 1;
  toly::draw_box(*screen, {80, 20}, {229, 169}, 4);
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;  // a different fill each time, so every span changes
    toly::flood_fill(*screen, {150, 100}, colour, 4);
    benchmark::DoNotOptimize(screen->written().data());
  }
}
BENCHMARK(FloodFillOf150By150Outline)->Unit(benchmark::kMicrosecond);

}  // namespace
