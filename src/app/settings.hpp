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

  bool operator==(const Settings&) const = default;
};

constexpr int MAX_VOLUME = 100;

// One line of the settings file, in the order they are written.
enum class SettingName { QUICK_START, BRIGHT, SPEECH, SOUND, VOLUME, WINDOW, LETTER_Z };

struct SettingEntry {
  SettingName name;
  std::string_view key;
};

inline constexpr std::array<SettingEntry, 7> SETTING_ENTRIES = {{
    {SettingName::QUICK_START, "quick-start"},
    {SettingName::BRIGHT, "bright"},
    {SettingName::SPEECH, "speech"},
    {SettingName::SOUND, "sound"},
    {SettingName::VOLUME, "volume"},
    {SettingName::WINDOW, "window"},
    {SettingName::LETTER_Z, "letter-z"},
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

inline constexpr std::array<SettingOption, 12> SETTING_OPTIONS = {{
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

// The longest line the reader takes; a longer one is a problem of its own, skipped unread.
constexpr std::size_t MAX_SETTINGS_LINE = 1024;
// After this many problems the rest are counted in one last warning, so a file of junk gives a
// screenful, not a flood.
constexpr int MAX_SETTINGS_WARNINGS = 10;

using WarningSink = std::function<void(const std::string&)>;

// Reads `name = value` lines (blank lines and lines starting with # are skipped) over `settings`.
// Each problem gives one warning naming the file and the line; the good lines still count.
void read_settings_text(std::string_view text, const std::string& file_name, Settings& settings,
                        const WarningSink& warn);

// Reads the file at `path` over `settings`. A missing file is the first start, said nothing of;
// one that cannot be read (a folder, no permission, not a plain file) gives one warning and
// leaves the defaults. Never throws, never stops the game.
void read_settings_file(const std::string& path, Settings& settings, const WarningSink& warn);

// The file's text: a comment and one `name = value` line per setting.
std::string settings_text(const Settings& settings);

// Where the settings are kept: $XDG_CONFIG_HOME/toly/settings.conf, or ~/.config/toly/... when
// that is unset, empty or not absolute. Nothing when there is no home either.
std::optional<std::string> default_settings_path(const char* xdg_config_home, const char* home);

// Called once the whole text is in the temporary file, before it takes the file's name: the tests'
// way in to stop the writer at its most delicate moment.
using BeforeRename = std::function<void()>;

// Writes the settings so that the file is always either the old one or the new one, whole: into a
// temporary file beside it, flushed to the disk, then renamed over it. Makes the folder when it is
// missing. Returns the reason when it could not (the old file is then left as it was).
std::optional<std::string> write_settings_file(const std::string& path, const Settings& settings,
                                               const BeforeRename& before_rename = {});

}  // namespace toly
