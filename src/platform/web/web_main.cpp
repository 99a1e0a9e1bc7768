// TOL'Y in a web page starts here: the same program as the window's, on the browser backend,
// with the page's settings in place of a command line. When the game ends (the quit question's
// "y"), the page says so and a new game starts on "Play again".
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "activities/program_state.hpp"
#include "app/settings.hpp"
#include "app/start_program.hpp"
#include "media/errors.hpp"
#include "platform/web/web_journal.hpp"
#include "platform/web/web_platform.hpp"

// clang-format off
EM_JS(int, web_settings_text, (char* out, int room), { return stringToUTF8(tolyPage.settingsText(), out, room); });
// clang-format on

namespace {

// The page's settings (its local storage, or a link's query for one visit), read as the settings
// file is, once as each game starts.
toly::Settings page_settings() {
  std::vector<char> text(1024);
  const int length = web_settings_text(text.data(), static_cast<int>(text.size()));
  toly::Settings settings;
  toly::read_settings_text(std::string_view(text.data(), static_cast<std::size_t>(length)),
                           "the page's settings", settings, [](const std::string& warning) {
                             std::fprintf(stderr, "toly: %s\n", warning.c_str());
                           });
  return settings;
}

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
  const toly::Settings settings = page_settings();
  auto state = std::make_unique<toly::ProgramState>();
  state->letter_z = settings.letter_z_zed ? toly::LetterZ::ZED : toly::LetterZ::ZEE;
  state->language = toly::language_named(settings.language);
  toly::Machine& machine = state->machine;
  // The game's own speech switch stays on: the page's, which the speech setting sets, keeps the
  // voice quiet, and changes at once.
  const std::unique_ptr<toly::Platform> platform =
      toly::make_web_platform(machine, settings.bright);
  machine.platform = platform.get();
  // Each answer goes to the page, which keeps it in the browser with the child it is for.
  const std::unique_ptr<toly::AnswerJournal> journal = toly::make_web_journal();
  if (settings.journal) state->journal = journal.get();
  // Adaptive practice starts from the child's answers that IndexedDB kept, read while the game
  // shows its first screens, as the window's journal reads them on its writer thread.
  toly::Practice::HistorySource history;
  if (settings.journal && settings.practice == toly::PracticeMode::ADAPTIVE) {
    history = toly::read_web_history(*platform);
  }
  state->practice = toly::Practice(settings.practice, std::move(history));
  int status = 0;
  try {
    toly::start_program(*state,
                        settings.quick_start ? toly::StartKind::QUICK : toly::StartKind::FULL);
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
