#include "activities/answer_tunes.hpp"

#include "media/primitives.hpp"
#include "media/tune_script.hpp"

namespace toly {
namespace {

void put_jet(ProgramState& state, int x) {
  put_block(state.machine.screen, {x, 0}, state.jet_image, BlockAction::COPY);
  // Every step is shown: one displayed frame in a window, a fixed time on a virtual clock.
  state.machine.platform->wait_for_frame();
}

}  // namespace

void play_right_answer_tune(ProgramState& state) {
  for (const std::string_view tune : RIGHT_ANSWER_TUNE) run_tune_script(state.machine, tune);
  put_jet(state, JET_FIRST_X);
  for (int x = JET_FLIGHT_FROM_X; x <= JET_LAST_X; x += JET_STEP) put_jet(state, x);
}

void play_retry_tune(ProgramState& state) {
  for (const std::string_view tune : RETRY_TUNE) run_tune_script(state.machine, tune);
}

}  // namespace toly
