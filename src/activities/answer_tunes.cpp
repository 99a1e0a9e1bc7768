#include "activities/answer_tunes.hpp"

#include "media/primitives.hpp"
#include "media/tune_script.hpp"

namespace toly {
namespace {

void put_jet(Context& context, int x) {
  put_block(context.machine.screen, {x, 0}, context.jet_image, BlockAction::COPY);
  // Every step is shown: one displayed frame in a window, a fixed time on a virtual clock.
  context.machine.platform->wait_for_frame();
}

}  // namespace

void play_right_answer_tune(Context& context) {
  for (const std::string_view tune : RIGHT_ANSWER_TUNE) run_tune_script(context.machine, tune);
  put_jet(context, JET_FIRST_X);
  for (int x = JET_FLIGHT_FROM_X; x <= JET_LAST_X; x += JET_STEP) put_jet(context, x);
}

void play_retry_tune(Machine& machine) {
  for (const std::string_view tune : RETRY_TUNE) run_tune_script(machine, tune);
}

}  // namespace toly
