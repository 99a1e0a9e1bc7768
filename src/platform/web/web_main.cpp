// TOL'Y in a web page starts here: the same program as the window's, on the browser backend,
// with no command line. When the game ends (the quit question's "y"), the page says so and a
// new game starts on "Play again".
#include <cstdio>
#include <memory>
#include <string>

#include "activities/program_state.hpp"
#include "app/start_program.hpp"
#include "media/errors.hpp"
#include "platform/web/web_platform.hpp"

namespace {

// The game's one error path, its message (also in the browser's console) left in view for a
// moment.
void show_error(toly::Machine& machine, const toly::GameStop& stop) {
  toly::show_game_stop(machine, stop);
  try {
    machine.platform->pause(static_cast<std::uint32_t>(2 * toly::TONE_TICKS_PER_SECOND));
  } catch (const toly::ProgramEnd&) {
  }
}

int play_once() {
  auto state = std::make_unique<toly::ProgramState>();
  toly::Machine& machine = state->machine;
  const std::unique_ptr<toly::Platform> platform = toly::make_web_platform(machine, false);
  machine.platform = platform.get();
  int status = 0;
  try {
    toly::start_program(*state);
  } catch (const toly::ProgramEnd& end) {
    status = end.status;
  } catch (const toly::GameStop& stop) {
    show_error(machine, stop);
    status = 1;
  }
  platform->finish();
  return status;
}

}  // namespace

int main() {
  for (;;) toly::show_ending_and_wait_for_restart(play_once());
}
