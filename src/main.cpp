// TOL'Y starts here. This file only reads the command line (options for parents and tests; with
// none the game runs full-screen), picks the backend and runs the program. The program itself
// begins in app/start_program.cpp.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/program_state.hpp"
#include "app/settings.hpp"
#include "app/start_program.hpp"
#include "art/icon.hpp"
#include "media/errors.hpp"
#include "media/tune_script.hpp"
#include "platform/common/png_writer.hpp"
#include "platform/common/settings_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/key_script.hpp"
#include "platform/headless/output_file.hpp"
#include "platform/journal/journal_store.hpp"
#include "platform/journal/progress_report.hpp"
#ifdef TOLY_HAVE_SDL
#include "platform/sdl/window.hpp"
#endif

namespace {

// The window's icon, which window systems scale for their lists and docks.
[[maybe_unused]] constexpr int WINDOW_ICON_SIZE = 64;

// The help text: the settings' options come from their one table (app/settings.hpp).
std::string usage() {
  std::string text =
      "Usage: toly [OPTIONS] [--play TUNE...]\n"
      "TOL'Y, an alphabet game for young children.\n"
      "\n";
  // Pads each option to 19 columns so that the help texts line up with the hand-aligned block
  // below. "--journal FILE" is 14 characters long and gets 5 spaces; "--progress-picture FILE" is
  // 23 long, past the column, and gets 2 so that it doesn't run into its help.
  auto line = [&text](std::string_view head, std::string_view help) {
    text += "  ";
    text += head;
    text += std::string(head.size() < 19 ? 19 - head.size() : 2, ' ');
    text += help;
    text += '\n';
  };
  for (const toly::SettingOption& option : toly::SETTING_OPTIONS) {
    line(option.argument.empty() ? std::string(option.option)
                                 : std::string(option.option) + " " + std::string(option.argument),
         option.help);
  }
  line("--settings FILE", "the settings file to read and keep (headless runs read only this one)");
  line("--save-settings", "keep the settings given in the settings file, then exit");
  line("--journal FILE", "the journal to keep (headless runs keep one only when it is named)");
  line("--progress", "print what the journal says of each letter, then exit");
  line("--csv", "with --progress: every answer kept, as CSV");
  line("--progress-picture FILE", "draw the letters coloured by what the journal says, as a PNG");
  line("--until DATE", "with --progress: the last day (YYYY-MM-DD) of the two weeks shown");
  text +=
      "  --headless         no window and no sound device: a virtual clock and a key script\n"
      "  --script FILE      the key script of a headless run\n"
      "  --audio-log FILE   headless: one line per tone or rest as it starts\n"
      "  --wav FILE         headless: what the speaker would play, as a WAV file\n"
      "  --speech-log FILE  headless: one line per thing said aloud, with its tick\n"
      "  --speak            headless, with --wav: the voice too, in the WAV file\n"
      "  --play TUNE...     play tune-command strings and exit (after --, a tune may start with "
      "-)\n"
      "  --help             show this help\n"
      "  --version          show the version\n"
      "\n"
      "Settings are kept in $XDG_CONFIG_HOME/toly/settings.conf (~/.config/toly/settings.conf\n"
      "when it is unset), one \"name = value\" a line: quick-start, bright, speech, sound,\n"
      "window and journal take yes or no, volume a number from 0 to 100, letter-z zee or zed,\n"
      "child a name and practice random or adaptive. The options above win for one run. The\n"
      "answers are kept in $XDG_DATA_HOME/toly/journal.sqlite3\n"
      "(~/.local/share/toly/journal.sqlite3).\n"
      "\n"
      "The headless driver and its key scripts are described in docs/headless.md, the settings\n"
      "in docs/settings.md (installed under /usr/share/doc/toly/).\n";
  return text;
}

// What the command line asked for, before any settings file is read. An empty string stands for an
// option that was not given, so the checks and the path functions below test paths and the date
// with empty().
struct Options {
  // The settings' options in the order given; they go over the settings file's values.
  std::vector<toly::SettingChoice> settings;
  std::string settings_path;
  bool save_settings = false;
  bool speak = false;
  bool headless = false;
  std::string script_path;
  std::string audio_log_path;
  std::string wav_path;
  std::string speech_log_path;
  bool play = false;
  std::vector<std::string> tunes;
  std::string journal_path;
  bool progress = false;
  bool csv = false;
  std::string progress_picture_path;
  std::string until;
};

// Ends the process with status 2. Because it never returns, callers go on as if the checked
// condition held: show_progress, for one, reads its parsed date straight after the check.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "toly: %s\n\n%s", message.c_str(), usage().c_str());
  std::exit(2);
}

// Goes through the words once, then checks which options fit together. Those checks wait for the
// end of the loop so that the order of options doesn't matter: --wav may stand before or after
// --headless.
Options read_options(int argc, char** argv) {
  Options options;
  bool only_tunes = false;  // after "--"
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // After --play, a word that is no option is a tune; after "--" every word is.
    if (only_tunes || (options.play && !argument.starts_with('-'))) {
      // The play flag stays on once set, so options and tunes may be mixed: in "--play A
      // --headless B" both A and B are tunes. A word after "--" is kept as a tune even without
      // --play, and is refused after the loop.
      options.tunes.push_back(argument);
      continue;
    }
    // Takes the next word and moves i past it, so the loop doesn't read it again as an option. The
    // word is taken even when it starts with a dash. Call it once at most for each option, as a
    // second call would take a further word.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage_error(argument + " needs a value");
      return argv[++i];
    };
    const toly::SettingOption* setting = nullptr;
    for (const toly::SettingOption& option : toly::SETTING_OPTIONS) {
      // The search doesn't stop at the first match, so the last matching row would win. The table
      // is also asked before the names below, so a row with one of those names would hide it.
      if (argument == option.option) setting = &option;
    }
    if (setting) {
      // An option without an argument brings its value from the table; the others read it from the
      // next word.
      const std::string choice = setting->argument.empty() ? std::string(setting->value) : value();
      // The value is tried on a throwaway Settings, so that a bad one is refused here with the
      // option's name in the message. The real settings are built later, once the file has been
      // read, and the command line must go over them.
      toly::Settings check;
      if (toly::apply_setting(check, setting->name, choice) != toly::SettingResult::SET) {
        usage_error(argument + " takes " + std::string(toly::setting_values(setting->name)));
      }
      options.settings.push_back({setting->name, choice});
    } else if (argument == "--help") {
      // Acts as soon as it is met: words after it are not read, while a mistake in a word before
      // it has already ended the run.
      std::fputs(usage().c_str(), stdout);
      std::exit(0);
    } else if (argument == "--version") {
      std::printf("toly %s\n", TOLY_VERSION);
      std::exit(0);
    } else if (argument == "--settings") {
      options.settings_path = value();
    } else if (argument == "--save-settings") {
      options.save_settings = true;
    } else if (argument == "--speak") {
      options.speak = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--script") {
      options.script_path = value();
    } else if (argument == "--audio-log") {
      options.audio_log_path = value();
    } else if (argument == "--wav") {
      options.wav_path = value();
    } else if (argument == "--speech-log") {
      options.speech_log_path = value();
    } else if (argument == "--journal") {
      options.journal_path = value();
    } else if (argument == "--progress") {
      options.progress = true;
    } else if (argument == "--csv") {
      options.csv = true;
    } else if (argument == "--progress-picture") {
      options.progress_picture_path = value();
    } else if (argument == "--until") {
      options.until = value();
    } else if (argument == "--play") {
      options.play = true;
    } else if (argument == "--") {
      only_tunes = true;
    } else {
      usage_error("unknown option " + argument);
    }
  }
  if (!options.headless && (!options.script_path.empty() || !options.audio_log_path.empty() ||
                            !options.wav_path.empty() || !options.speech_log_path.empty())) {
    usage_error("--script, --audio-log, --wav and --speech-log go with --headless");
  }
  // --play may still go with --headless, which lets a tune be recorded with --wav or --audio-log;
  // it is the key script that has no place there.
  if (options.play && !options.script_path.empty()) usage_error("--play takes no --script");
  if (options.speak && options.wav_path.empty()) usage_error("--speak goes with --wav");
  if (!options.play && !options.tunes.empty()) usage_error("tunes go after --play");
  const bool picture = !options.progress_picture_path.empty();
  // A picture alone is enough for --until, since it covers the same last day as the table. --csv
  // with a picture gets past this test and is refused by the next one.
  if ((options.csv || !options.until.empty()) && !options.progress && !picture) {
    usage_error("--csv and --until go with --progress");
  }
  if (options.csv && picture) usage_error("--csv goes without --progress-picture");
  if ((options.progress || picture) && (options.play || options.headless)) {
    usage_error("--progress and --progress-picture go alone, without a game to play");
  }
  return options;
}

// The settings of this run: the file's, then the command line's. A headless run is the same
// whatever is kept on the machine, so it reads only a file it is given.
toly::Settings read_settings(const Options& options, const std::optional<std::string>& path) {
  // Three layers, each over the one before: the defaults of Settings, the file, the command line.
  // A warning about the file is printed and the run goes on.
  toly::Settings settings;
  if (path && (!options.headless || !options.settings_path.empty() || options.save_settings)) {
    toly::read_settings_file(*path, settings, [](const std::string& warning) {
      std::fprintf(stderr, "toly: %s\n", warning.c_str());
    });
  }
  for (const toly::SettingChoice& choice : options.settings) {
    // The result can be ignored because read_options has already tried each of these values. They
    // are applied in the order given, so of two options for one setting the later wins.
    toly::apply_setting(settings, choice.name, choice.value);
  }
  return settings;
}

// A file named with --settings goes before the default place. The result may be empty:
// read_settings then skips the file, while save_settings reports it and fails.
std::optional<std::string> settings_path(const Options& options) {
  if (!options.settings_path.empty()) return options.settings_path;
  return toly::default_settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

// Changes in the file only the settings the command line gives.
int save_settings(const Options& options, const std::optional<std::string>& path) {
  if (!path) {
    std::fprintf(stderr,
                 "toly: no place to keep the settings: neither HOME nor "
                 "XDG_CONFIG_HOME is set; name a file with --settings\n");
    return 2;
  }
  // Hands over the choices from the command line and not the merged Settings, which would also
  // write down defaults the user never chose. A returned value is the text of the failure; an
  // empty result means success.
  if (const auto failure = toly::save_settings_file(*path, options.settings)) {
    std::fprintf(stderr, "toly: the settings were not kept: %s\n", failure->c_str());
    return 2;
  }
  std::printf("toly: settings kept in %s\n", path->c_str());
  return 0;
}

std::optional<std::string> journal_path(const Options& options) {
  if (!options.journal_path.empty()) return options.journal_path;
  return toly::default_journal_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// The number of the current day by the local clock, so that the day changes at local midnight.
// tm_gmtoff is in seconds east of UTC: 3600 becomes 60 minutes, -12600 becomes -210. The time is
// widened before the multiplication so that the milliseconds fit.
std::int64_t today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return toly::local_day({.when_ms = std::int64_t{now} * 1000,
                          .utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60)});
}

// The parent's picture of one child's journal: the table or the CSV on standard output, and the
// picture when one is asked for.
int show_progress(const Options& options, const toly::Settings& settings) {
  // Status 2 stands for no place to read from or output that could not be written, status 1 for a
  // journal that was found but not readable.
  const auto path = journal_path(options);
  if (!path) {
    std::fprintf(stderr,
                 "toly: no journal to read: neither HOME nor XDG_DATA_HOME is set; "
                 "name one with --journal\n");
    return 2;
  }
  // The two weeks end today unless --until names another day. The date is checked before the
  // journal is opened, so a mistyped one is reported first.
  std::int64_t last_day = today();
  if (!options.until.empty()) {
    const auto day = toly::day_from_text(options.until);
    if (!day) usage_error("--until takes a date, YYYY-MM-DD");
    last_day = *day;
  }
  const toly::JournalReading reading = toly::read_journal(*path, settings.child);
  if (reading.problem) {
    std::fprintf(stderr, "toly: the journal cannot be read: %s\n", reading.problem->c_str());
    return 1;
  }
  const toly::ProgressSummary summary = toly::summarise_progress(reading.entries, last_day);
  // With --progress-picture alone nothing goes to standard output; with --progress as well, both
  // are made from the one summary.
  if (options.progress) {
    const std::string text = options.csv ? toly::journal_csv(reading.entries)
                                         : toly::progress_text(summary, settings.child);
    std::fputs(text.c_str(), stdout);
  }
  if (!options.progress_picture_path.empty()) {
    auto screen = std::make_unique<toly::Screen>();
    toly::draw_progress_picture(*screen, summary, settings.child);
    if (!toly::write_rgb_png(options.progress_picture_path, toly::SCREEN_WIDTH, toly::SCREEN_HEIGHT,
                             toly::page_rgb(screen->shown(), screen->palette))) {
      std::fprintf(stderr, "toly: cannot write %s\n", options.progress_picture_path.c_str());
      return 2;
    }
  }
  // Text may still wait in the buffer here. Flushing it now lets a failed write, such as on a full
  // disk, show in the exit status instead of being lost at exit.
  return std::fflush(stdout) == 0 ? 0 : 2;
}

// Plays tune strings one after another, with the player's state carried from one to the next,
// and returns once the last has sounded.
void run_play_command(toly::Machine& machine, const std::vector<std::string>& tunes) {
  for (const std::string& tune : tunes) toly::run_tune_script(machine, tune);
  // Without this wait the caller would go on to finish the platform while the player still had
  // something to sound.
  machine.platform->wait_until([&machine] { return machine.player.idle(); });
}

// A standard stream closed by the caller would be the number of the next file opened, and
// messages or a --audio-log /dev/stdout would then land in the script or a recording.
void open_closed_standard_streams() {
  // The numbers must be taken in rising order: open gives the lowest free one, so with 0 and 1
  // both closed, 0 has to be filled before 1 can be. The new descriptors stay open for the whole
  // run. A failure exits without a message, as standard error may be the stream that is missing.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free number: this one, since those below it are open.
      if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) std::exit(2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_streams();
  const Options options = read_options(argc, argv);
  const std::optional<std::string> kept_at = settings_path(options);
  const toly::Settings settings = read_settings(options, kept_at);
  if (options.save_settings) return save_settings(options, kept_at);
  if (options.progress || !options.progress_picture_path.empty()) {
    return show_progress(options, settings);
  }
  // Declared before the platform and the journal, so it is destroyed after both. The platform is
  // given a reference to the machine inside it and must not outlive it.
  auto state = std::make_unique<toly::ProgramState>();
  toly::Machine& machine = state->machine;
  state->speech = settings.speech;
  state->letter_z = settings.letter_z_zed ? toly::LetterZ::ZED : toly::LetterZ::ZEE;
  state->language = toly::language_named(settings.language);

  std::unique_ptr<toly::Platform> platform;
  // A second, non-owning pointer to the platform, null in a windowed run. It gives access to
  // start() and later tells the two kinds of run apart.
  toly::HeadlessPlatform* headless = nullptr;
  if (options.headless) {
    std::unique_ptr<toly::ScriptSource> script;
    try {
      script = options.script_path.empty()
                   ? std::make_unique<toly::CommandList>(std::vector<toly::ScriptCommand>{})
                   : toly::open_script_file(options.script_path);
      toly::HeadlessOptions headless_options{.audio_log_path = options.audio_log_path,
                                             .wav_path = options.wav_path,
                                             .speech_log_path = options.speech_log_path,
                                             .speak = options.speak && settings.speech,
                                             .bright = settings.bright,
                                             .inputs = {{"--script", options.script_path}}};
      // Before any output is opened: none may destroy the script or another output.
      std::vector<toly::RunFile> outputs = headless_options.recordings();
      // The journal is opened further down, by JournalStore, so the platform's own list of
      // recordings doesn't hold it. It is added by hand to be compared with the others.
      outputs.push_back({"--journal", options.journal_path});
      toly::check_outputs_apart(headless_options.inputs, outputs, script->pictures());
      auto backend = std::make_unique<toly::HeadlessPlatform>(machine, std::move(script),
                                                              std::move(headless_options));
      // Taken before the move on the next line, which leaves backend empty.
      headless = backend.get();
      platform = std::move(backend);
    } catch (const toly::ScriptError& error) {
      std::fprintf(stderr, "toly: %s\n", error.what());
      return 2;
    } catch (const toly::OutputError& error) {
      std::fprintf(stderr, "toly: %s\n", error.what());
      return 2;
    }
  } else {
#ifdef TOLY_HAVE_SDL
    toly::SdlOptions sdl_options;
    sdl_options.window = settings.window;
    sdl_options.speech = settings.speech;
    sdl_options.bright = settings.bright;
    sdl_options.audio.mute = !settings.sound;
    sdl_options.audio.volume = settings.volume;
    sdl_options.icon_size = WINDOW_ICON_SIZE;
    sdl_options.icon_rgba = toly::icon_rgba(toly::draw_icon(WINDOW_ICON_SIZE));
    platform = toly::make_sdl_platform(machine, sdl_options);
    if (!platform) return 1;
#else
    std::fprintf(stderr, "toly: this build has no window; use --headless\n");
    return 1;
#endif
  }
  // Must be set before anything plays or draws: run_play_command and the handling of a stopped
  // game reach the platform through the machine.
  machine.platform = platform.get();

  // The journal opens on its own thread while the game starts; a headless run keeps one only
  // when it is named, so that the same script gives the same run.
  std::unique_ptr<toly::JournalStore> journal;
  // Playing tunes keeps no journal. When no path can be found the game runs without one and says
  // nothing.
  if (!options.play && settings.journal && (!options.headless || !options.journal_path.empty())) {
    if (const auto path = journal_path(options)) {
      journal = std::make_unique<toly::JournalStore>(
          toly::JournalOptions{.path = *path,
                               .child = settings.child,
                               .warn =
                                   [](const std::string& warning) {
                                     std::fprintf(stderr, "toly: %s\n", warning.c_str());
                                   },
                               .read_history = settings.practice == toly::PracticeMode::ADAPTIVE});
    }
  }
  state->journal = journal.get();
  // Adaptive practice takes the journal's answers, read on its writer thread, at its first pick.
  toly::Practice::HistorySource history;
  // The source holds a plain pointer to the journal, and state, which keeps the source, outlives
  // it; so it may be called only while the program runs. Without a journal it stays empty.
  if (journal) history = [store = journal.get()] { return store->history(); };
  state->practice = toly::Practice(settings.practice, std::move(history));

  int status = 0;
  try {
    // Inside the try, so that a ProgramEnd thrown while starting gives its status and still leads
    // to finish() below.
    if (headless) headless->start();
    if (options.play) {
      run_play_command(machine, options.tunes);
    } else {
      toly::start_program(*state,
                          settings.quick_start ? toly::StartKind::QUICK : toly::StartKind::FULL);
    }
  } catch (const toly::ProgramEnd& end) {
    status = end.status;
  } catch (const toly::GameStop& stop) {
    toly::show_game_stop(machine, stop);
    status = 1;
    if (!headless) {
      // Leave the message in view for a moment before the window goes.
      try {
        machine.platform->poll();
        // Twice the ticks of one second, so two seconds. A ProgramEnd during the wait only cuts it
        // short: it is dropped and the status stays 1.
        machine.platform->pause(static_cast<std::uint32_t>(2 * toly::TONE_TICKS_PER_SECOND));
      } catch (const toly::ProgramEnd&) {
      }
    }
  }
  try {
    // Reached after a normal end, a ProgramEnd or a stopped game alike, so recordings are
    // completed in each case.
    platform->finish();
  } catch (const toly::ProgramEnd& end) {
    // A recording that could not be written is lost whatever the game's own status.
    status = end.status;
  }
  // Tested after finish(), so when a recording fails as well, its status has replaced this one and
  // the message is left out.
  if (headless && status == toly::SCRIPT_RAN_OUT) {
    std::fprintf(stderr, "toly: the key script ended while the game was waiting for a key\n");
  }
  return status;
}
