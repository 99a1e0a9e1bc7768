// The choices a family keeps from one start to the next: one value, read once at start (the file,
// then the command line) and handed down. Every default is the game as it always was; nothing
// below the command line reads a file or an option of its own.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/journal.hpp"

namespace toly {

struct Settings {
  // Straight to the menu, without the two text screens and the title.
  bool quick_start = false;
  // The dark colours shown through brighter partners; what the game draws stays the same.
  bool bright = false;
  bool speech = true;
  bool sound = true;
  int volume = 60;
  // A window instead of full screen.
  bool window = false;
  // The last letter said "zed" instead of "zee".
  bool letter_z_zed = false;
  // Keep a journal of the answers (headless runs keep one only when one is named).
  bool journal = true;
  // Whose answers they are: each child has a journal of its own ("": one for the family).
  std::string child{};
  // How the letter to ask is chosen: at random, or more often the letters not yet known.
  PracticeMode practice = PracticeMode::RANDOM;
  // The code of the language the game speaks and captions in (activities/language.hpp).
  std::string language = "en";

  bool operator==(const Settings&) const = default;
};

constexpr int MAX_VOLUME = 100;
// The settings file's line for the language. It is read, and written only when given: the game
// has one language today, and a file without the line speaks it.
inline constexpr std::string_view LANGUAGE_KEY = "language";
// A child's name is any text of at most this many bytes without control characters: it is only
// ever data in the journal, never part of a file name.
constexpr std::size_t MAX_CHILD_NAME = 64;

// One line of the settings file, in the order they are written.
enum class SettingName {
  QUICK_START,
  BRIGHT,
  SPEECH,
  SOUND,
  VOLUME,
  WINDOW,
  LETTER_Z,
  JOURNAL,
  CHILD,
  PRACTICE
};

struct SettingEntry {
  SettingName name;
  std::string_view key;
};

inline constexpr std::array<SettingEntry, 10> SETTING_ENTRIES = {{
    {SettingName::QUICK_START, "quick-start"},
    {SettingName::BRIGHT, "bright"},
    {SettingName::SPEECH, "speech"},
    {SettingName::SOUND, "sound"},
    {SettingName::VOLUME, "volume"},
    {SettingName::WINDOW, "window"},
    {SettingName::LETTER_Z, "letter-z"},
    {SettingName::JOURNAL, "journal"},
    {SettingName::CHILD, "child"},
    {SettingName::PRACTICE, "practice"},
}};

// The command line's way to each setting: the option sets `name` to `value`, or, with an
// argument, to the argument. Also the lines of --help and of the manual page, in this order.
struct SettingOption {
  std::string_view option;
  std::string_view argument;  // empty: the option takes none
  std::string_view help;
  SettingName name;
  std::string_view value;
};

inline constexpr std::array<SettingOption, 15> SETTING_OPTIONS = {{
    {"--window", "", "start in a window instead of full screen (Alt+Enter toggles)",
     SettingName::WINDOW, "yes"},
    {"--full-screen", "", "start full screen", SettingName::WINDOW, "no"},
    {"--mute", "", "no tunes (the voice stays)", SettingName::SOUND, "no"},
    {"--sound", "", "the tunes on", SettingName::SOUND, "yes"},
    {"--volume", "N", "volume of the tunes and the voice, 0 to 100", SettingName::VOLUME, ""},
    {"--no-speech", "", "say nothing aloud", SettingName::SPEECH, "no"},
    {"--speech", "", "say aloud what each screen asks", SettingName::SPEECH, "yes"},
    {"--letter-z", "NAME", "how to say the last letter: zee or zed", SettingName::LETTER_Z, ""},
    {"--quick", "", "straight to the menu, without the intro screens and the title",
     SettingName::QUICK_START, "yes"},
    {"--no-quick", "", "the intro screens and the title first", SettingName::QUICK_START, "no"},
    {"--bright", "", "bright letters: the dark colours shown in light ones", SettingName::BRIGHT,
     "yes"},
    {"--no-bright", "", "the colours as they are drawn", SettingName::BRIGHT, "no"},
    {"--child", "NAME", "whose answers the journal keeps (each child its own)", SettingName::CHILD,
     ""},
    {"--no-journal", "", "keep no journal of the answers", SettingName::JOURNAL, "no"},
    {"--practice", "MODE", "random, or adaptive: the letters not yet known more often",
     SettingName::PRACTICE, ""},
}};

// Sets one setting from its text ("yes" or "no", a number from 0 to 100 for the volume, "zee" or
// "zed" for letter-z). An unknown name or a value that does not fit leaves `settings` as it was.
enum class SettingResult { SET, UNKNOWN_NAME, BAD_VALUE };
SettingResult apply_setting(Settings& settings, std::string_view name, std::string_view value);
SettingResult apply_setting(Settings& settings, SettingName name, std::string_view value);

// The file's name of a setting ("quick-start").
std::string_view setting_key(SettingName name);
// What a setting's value may be, for a message: "yes or no", "a number from 0 to 100", ...
std::string_view setting_values(SettingName name);

// The longest settings file that is read: past it the file is left unread (it cannot be the
// family's, and a huge one would hold up the start), with one warning.
constexpr std::size_t MAX_SETTINGS_BYTES = 2u << 20;
// The longest line the reader takes; a longer one is a problem of its own, skipped unread.
constexpr std::size_t MAX_SETTINGS_LINE = 1024;
// After this many problems the rest are counted in one last warning, so a file of junk gives a
// screenful, not a flood.
constexpr int MAX_SETTINGS_WARNINGS = 10;

using WarningSink = std::function<void(const std::string&)>;

// Reads `name = value` lines (blank lines and lines starting with # are skipped, and a UTF-8
// byte-order mark at the very start) over `settings`. Each problem gives one warning naming the
// file and the line; the good lines still count.
void read_settings_text(std::string_view text, const std::string& file_name, Settings& settings,
                        const WarningSink& warn);

// The file's text: a comment and one `name = value` line per setting.
std::string settings_text(const Settings& settings);

// Where the settings are kept: $XDG_CONFIG_HOME/toly/settings.conf, or ~/.config/toly/... when
// that is unset, empty or not absolute. Nothing when there is no home either.
std::optional<std::string> default_settings_path(const char* xdg_config_home, const char* home);

// A setting given its value, as the command line gives it.
struct SettingChoice {
  SettingName name;
  std::string value;
};

// The value of one setting as the file writes it ("yes", "35").
std::string setting_value_text(const Settings& settings, SettingName name);

// The file's text with the given settings changed: the lines of those settings get their new
// values, every other line (comments, unknown names, other settings) stays as it was and where it
// was, and the settings the file lacks are added at its end. With no old text, the whole file.
std::string updated_settings_text(const std::optional<std::string>& old_text,
                                  const std::vector<SettingChoice>& given);

}  // namespace toly
