// The browser backend's waits that the title and the menu do not reach, played on a page of
// their own for the browser test: the steps of a paced animation (the jet's flight), a counted
// pause while a background tune plays on, and the waits for room in the note queue. What it
// measures goes to window.checkReport as JSON.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/program_state.hpp"
#include "media/screen.hpp"
#include "media/tune_script.hpp"
#include "platform/web/web_platform.hpp"

// clang-format off
EM_JS(void, check_report, (const char* json), { window.checkReport = JSON.parse(UTF8ToString(json)); });
EM_JS(double, check_milliseconds, (), { return performance.now(); });
// clang-format on

constexpr int ANIMATION_STEPS = 30;
constexpr std::uint32_t PAUSE_TICKS = 583;  // about a second
constexpr int TUNE_NOTES = 48;              // more than the note queue holds

int main() {
  auto state = std::make_unique<toly::ProgramState>();
  toly::Machine& machine = state->machine;
  const std::unique_ptr<toly::Platform> platform = toly::make_web_platform(machine, false);
  machine.platform = platform.get();
  toly::set_screen_mode(machine.screen, toly::ScreenMode::GRAPHICS_320X200, 0, 0);

  std::string steps;
  for (int step = 0; step < ANIMATION_STEPS; ++step) {
    machine.screen.set_pixel(10 + step, 100, 14);
    machine.screen.touch();
    platform->wait_for_frame();
    steps += (step ? "," : "") + std::to_string(check_milliseconds());
  }

  std::string tune = "MB MN T240 L16";
  for (int note = 0; note < TUNE_NOTES; ++note) tune += note % 2 ? " N40" : " N44";
  const double tune_start = check_milliseconds();
  toly::run_tune_script(machine, tune);  // waits for room in the queue, then returns at once
  const double queued_ms = check_milliseconds() - tune_start;

  const std::uint64_t before = machine.player.tick_count();
  const double pause_start = check_milliseconds();
  platform->pause(PAUSE_TICKS);
  const double pause_ms = check_milliseconds() - pause_start;
  const std::uint64_t pause_ticks = machine.player.tick_count() - before;

  platform->wait_until([&machine] { return machine.player.idle(); });
  const double tune_ms = check_milliseconds() - tune_start;

  const std::string report =
      "{\"steps\":[" + steps + "],\"queuedMs\":" + std::to_string(queued_ms) +
      ",\"pauseTicks\":" + std::to_string(pause_ticks) +
      ",\"pauseMs\":" + std::to_string(pause_ms) + ",\"tuneMs\":" + std::to_string(tune_ms) + "}";
  check_report(report.c_str());
}
