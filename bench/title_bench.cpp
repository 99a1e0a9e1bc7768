// From start to the title screen shown, with both intro keys typed ahead: the intro screens, the
// graphics set-up, the jet capture and the title screen drawn on the hidden page, then shown.
// The title tune's own length is not part of it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/start_program.hpp"
#include "app/title.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"

namespace {

void StartToTitleShownWithKeysTypedAhead(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto program = std::make_unique<toly::ProgramState>();
    toly::HeadlessPlatform platform(program->machine, toly::parse_key_script("key enter enter\n"),
                                    {});
    program->machine.platform = &platform;
    platform.start();
    state.ResumeTiming();

    toly::show_intro_screens(*program);
    toly::prepare_graphics(*program);
    toly::Screen& screen = program->machine.screen;
    toly::set_screen_mode(screen, toly::ScreenMode::GRAPHICS_320X200, 1, 0);
    toly::capture_jet_image(*program);
    toly::build_title_screen(*program);
    toly::set_screen_mode(screen, toly::ScreenMode::GRAPHICS_320X200, 0, 1);
    benchmark::DoNotOptimize(screen.pages[1].data());
  }
}
BENCHMARK(StartToTitleShownWithKeysTypedAhead)->Unit(benchmark::kMicrosecond);

}  // namespace
