/*
 * Turns `name = value` text into Settings and back, and works out the path where that text is
 * kept. LineSplitter cuts the text into lines, read_line parts name from value, and apply_setting
 * checks the value and stores it; problems go to a ProblemReport, which limits the warnings.
 * SETTING_ENTRIES drives the search by name and the order of writing, so a new setting needs an
 * entry there as well as its cases in the switches here. The language stands outside that table
 * and has its own branch. No file is opened here: callers pass text in and get text back.
 */
#include "app/settings.hpp"

#include <filesystem>

#include "activities/language.hpp"
#include "media/quoted.hpp"

namespace toly {
namespace {

constexpr std::size_t QUOTE_LIMIT = 40;

// At most QUOTE_LIMIT characters of the bad text, non-printing bytes as \xNN.
std::string quoted(std::string_view text) {
  // The toly:: picks the three-argument function of the enclosing namespace, not this wrapper of
  // the same name.
  return toly::quoted(text, QUOTE_LIMIT, HexDigits::CAPITAL);
}

// '\r' counts as blank, so the lines of a CRLF file lose it in trimming.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's bytes and must not outlive them.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The match is exact: "Yes" or "1" gives nothing, which apply_setting turns into BAD_VALUE.
std::optional<bool> yes_or_no(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

// LANGUAGE_KEY has no entry in the table, so it gives nothing here; callers that care about it
// test for it first.
std::optional<SettingName> setting_named(std::string_view key) {
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    if (entry.key == key) return entry.name;
  }
  return std::nullopt;
}

// Counts the problems of one file and says each, up to the limit.
class ProblemReport {
 public:
  // Both arguments are kept by reference and must outlive the report.
  ProblemReport(const std::string& file_name, const WarningSink& warn)
      : file_name_(file_name), warn_(warn) {}
  // The summary comes when the report goes out of scope: 13 problems give 10 warnings and then "3
  // more". The sink must not throw here, as a destructor is noexcept by default.
  ~ProblemReport() {
    if (count_ > MAX_SETTINGS_WARNINGS) {
      warn_(file_name_ + ": " + std::to_string(count_ - MAX_SETTINGS_WARNINGS) +
            " more problems not shown; their lines are skipped");
    }
  }
  // A copy would carry the count along and give the summary a second time.
  ProblemReport(const ProblemReport&) = delete;
  ProblemReport& operator=(const ProblemReport&) = delete;

  void line(std::size_t number, const std::string& problem) {
    // The count goes on past the limit, because the destructor needs the total.
    if (++count_ <= MAX_SETTINGS_WARNINGS) {
      warn_(file_name_ + " line " + std::to_string(number) + ": " + problem + "; skipped");
    }
  }

 private:
  const std::string& file_name_;
  const WarningSink& warn_;
  int count_ = 0;
};

void read_line(std::string_view line, std::size_t number, Settings& settings,
               ProblemReport& report) {
  const std::string_view text = trimmed(line);
  if (text.empty() || text.front() == '#') return;
  // The first '=' parts name from value, so "child = a=b" gives the value "a=b". A # further along
  // is part of the value: "volume = 60 # loud" is a bad value, not a remark.
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    report.line(number, "not a setting (name = value): " + quoted(text));
    return;
  }
  const std::string_view name = trimmed(text.substr(0, equals));
  const std::string_view value = trimmed(text.substr(equals + 1));
  switch (apply_setting(settings, name, value)) {
    case SettingResult::SET:
      break;
    case SettingResult::UNKNOWN_NAME:
      report.line(number, "unknown setting " + quoted(name));
      break;
    case SettingResult::BAD_VALUE:
      // Dereferencing setting_named is sound here: for a name other than the language, BAD_VALUE
      // comes only after apply_setting has found that name in the table.
      report.line(number,
                  quoted(name) + " cannot be " + quoted(value) + " (" +
                      (name == LANGUAGE_KEY ? std::string("a language's code: en")
                                            : std::string(setting_values(*setting_named(name)))) +
                      ")");
      break;
  }
}

// Feeds the lines of a file to read_line as they arrive, so a huge line costs no memory: past
// MAX_SETTINGS_LINE bytes the rest of it is only counted.
class LineSplitter {
 public:
  LineSplitter(Settings& settings, ProblemReport& report) : settings_(settings), report_(report) {}

  // The line so far and its number are members, so a text may come in several pieces, cut
  // anywhere.
  void feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == '\n') {
        end_line();
      } else if (line_.size() < MAX_SETTINGS_LINE) {
        line_ += c;
      } else {
        // A line of exactly MAX_SETTINGS_LINE bytes still fits; the next byte sets the flag, and
        // the start already kept is not read as a setting.
        too_long_ = true;
      }
    }
  }

  void finish() {
    // Takes a last line that has no '\n'. After a final '\n' both tests fail, so no extra empty
    // line is counted.
    if (!line_.empty() || too_long_) end_line();
  }

 private:
  void end_line() {
    // Blank lines and comments count too, so the number in a warning is the one an editor shows.
    ++number_;
    if (too_long_) {
      report_.line(number_, "longer than " + std::to_string(MAX_SETTINGS_LINE) + " bytes");
    } else {
      read_line(line_, number_, settings_, report_);
    }
    line_.clear();
    // Left set, the flag would have every later line reported as too long.
    too_long_ = false;
  }

  Settings& settings_;
  ProblemReport& report_;
  std::string line_;
  bool too_long_ = false;
  std::size_t number_ = 0;
};

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

std::string_view setting_key(SettingName name) {
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    if (entry.name == name) return entry.key;
  }
  return {};
}

// The ranges are written out by hand and must be kept in step with MAX_VOLUME, MAX_CHILD_NAME and
// the checks in apply_setting. A new setting that is not a yes or no needs a case, or it falls to
// the default text.
std::string_view setting_values(SettingName name) {
  switch (name) {
    case SettingName::VOLUME:
      return "a number from 0 to 100";
    case SettingName::LETTER_Z:
      return "zee or zed";
    case SettingName::CHILD:
      return "a name of at most 64 bytes, without control characters";
    case SettingName::PRACTICE:
      return "random or adaptive";
    default:
      return "yes or no";
  }
}

SettingResult apply_setting(Settings& settings, std::string_view name, std::string_view value) {
  if (name == LANGUAGE_KEY) {
    // Only a code that language_named knows is stored.
    if (language_named(value) == nullptr) return SettingResult::BAD_VALUE;
    settings.language = std::string(value);
    return SettingResult::SET;
  }
  const auto setting = setting_named(name);
  if (!setting) return SettingResult::UNKNOWN_NAME;
  return apply_setting(settings, *setting, value);
}

// Each branch checks the whole value before it stores anything, which is how a bad value leaves
// `settings` untouched.
SettingResult apply_setting(Settings& settings, SettingName setting, std::string_view value) {
  if (setting == SettingName::VOLUME) {
    // Three digits make 999 at most, so the sum below cannot overflow. "100" runs 1, 10, 100 and
    // is taken, "101" is refused, "007" gives 7, and a sign fails the digit test.
    if (value.empty() || value.size() > 3) return SettingResult::BAD_VALUE;
    int volume = 0;
    for (const char c : value) {
      if (c < '0' || c > '9') return SettingResult::BAD_VALUE;
      volume = volume * 10 + (c - '0');
    }
    if (volume > MAX_VOLUME) return SettingResult::BAD_VALUE;
    settings.volume = volume;
    return SettingResult::SET;
  }
  if (setting == SettingName::LETTER_Z) {
    if (value != "zee" && value != "zed") return SettingResult::BAD_VALUE;
    settings.letter_z_zed = value == "zed";
    return SettingResult::SET;
  }
  if (setting == SettingName::CHILD) {
    // The size is in bytes, so a name in UTF-8 may hold fewer than 64 letters. An empty value
    // passes and goes back to the family's journal.
    if (value.size() > MAX_CHILD_NAME) return SettingResult::BAD_VALUE;
    for (const char c : value) {
      // Where char is signed, the bytes of UTF-8 letters are negative; without the cast they would
      // count as below 0x20 and be refused.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return SettingResult::BAD_VALUE;
    }
    settings.child = std::string(value);
    return SettingResult::SET;
  }
  if (setting == SettingName::PRACTICE) {
    if (value == "random") {
      settings.practice = PracticeMode::RANDOM;
    } else if (value == "adaptive") {
      settings.practice = PracticeMode::ADAPTIVE;
    } else {
      return SettingResult::BAD_VALUE;
    }
    return SettingResult::SET;
  }
  const auto flag = yes_or_no(value);
  if (!flag) return SettingResult::BAD_VALUE;
  switch (setting) {
    case SettingName::QUICK_START:
      settings.quick_start = *flag;
      break;
    case SettingName::BRIGHT:
      settings.bright = *flag;
      break;
    case SettingName::SPEECH:
      settings.speech = *flag;
      break;
    case SettingName::SOUND:
      settings.sound = *flag;
      break;
    case SettingName::WINDOW:
      settings.window = *flag;
      break;
    case SettingName::JOURNAL:
      settings.journal = *flag;
      break;
    // These four have returned above. With no default, a compiler that warns of unhandled
    // enumerators can point at a new one.
    case SettingName::VOLUME:
    case SettingName::LETTER_Z:
    case SettingName::CHILD:
    case SettingName::PRACTICE:
      break;
  }
  return SettingResult::SET;
}

void read_settings_text(std::string_view text, const std::string& file_name, Settings& settings,
                        const WarningSink& warn) {
  ProblemReport report(file_name, warn);
  LineSplitter splitter(settings, report);
  // Left in place, the mark would become part of the first line's name, or hide its #.
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  splitter.feed(text);
  splitter.finish();
}

// Writes the same words apply_setting accepts, so a written value reads back as the same setting.
std::string setting_value_text(const Settings& settings, SettingName name) {
  auto yes = [](bool flag) { return std::string(flag ? "yes" : "no"); };
  switch (name) {
    case SettingName::QUICK_START:
      return yes(settings.quick_start);
    case SettingName::BRIGHT:
      return yes(settings.bright);
    case SettingName::SPEECH:
      return yes(settings.speech);
    case SettingName::SOUND:
      return yes(settings.sound);
    case SettingName::VOLUME:
      return std::to_string(settings.volume);
    case SettingName::WINDOW:
      return yes(settings.window);
    case SettingName::LETTER_Z:
      return settings.letter_z_zed ? "zed" : "zee";
    case SettingName::JOURNAL:
      return yes(settings.journal);
    case SettingName::CHILD:
      return settings.child;
    case SettingName::PRACTICE:
      return settings.practice == PracticeMode::ADAPTIVE ? "adaptive" : "random";
  }
  return {};
}

std::string settings_text(const Settings& settings) {
  std::string text =
      "# TOL'Y's settings, kept by toly --save-settings. One \"name = value\" a line;\n"
      "# yes or no, a number from 0 to 100 for the volume, zee or zed for letter-z. Lines\n"
      "# starting with # are skipped.\n";
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    text += entry.key;
    text += " = ";
    text += setting_value_text(settings, entry.name);
    text += '\n';
  }
  return text;
}

std::string updated_settings_text(const std::optional<std::string>& old_text,
                                  const std::vector<SettingChoice>& given) {
  Settings settings;
  // The old text is read without warnings; its bad lines leave the defaults. The given choices
  // come after it and so win, the last one winning if a setting is given twice.
  if (old_text) read_settings_text(*old_text, "", settings, [](const std::string&) {});
  for (const SettingChoice& choice : given) apply_setting(settings, choice.name, choice.value);
  if (!old_text || trimmed(*old_text).empty()) return settings_text(settings);

  auto is_given = [&given](SettingName name) {
    for (const SettingChoice& choice : given) {
      if (choice.name == name) return true;
    }
    return false;
  };
  // Indexed by the enumerator's value, so SettingName must run from 0 without gaps and have as
  // many names as the table has entries.
  std::array<bool, SETTING_ENTRIES.size()> present{};
  std::string text;
  std::string_view rest = *old_text;
  for (bool first = true; !rest.empty(); first = false) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const bool ended = end != std::string_view::npos;
    // The mark goes out first again, and the line is examined without it so that its name is
    // recognised.
    if (first && line.starts_with(BYTE_ORDER_MARK)) {
      text += BYTE_ORDER_MARK;
      line.remove_prefix(BYTE_ORDER_MARK.size());
    }
    const std::string_view content = trimmed(line);
    const auto equals = content.find('=');
    const auto name = content.starts_with('#') || equals == std::string_view::npos
                          ? std::nullopt
                          : setting_named(trimmed(content.substr(0, equals)));
    // A line with a bad value counts as present too: it stays, and no second line is added for it.
    if (name) present[static_cast<std::size_t>(*name)] = true;
    // If a setting has several lines, all get the new value; the last one read decides, so
    // changing just the first would have no effect.
    if (name && is_given(*name)) {
      text += setting_key(*name);
      text += " = ";
      text += setting_value_text(settings, *name);
      if (line.ends_with('\r')) text += '\r';
    } else {
      text += line;
    }
    if (ended) text += '\n';
  }
  // Without this, the first added setting would run on from an unfinished last line.
  if (!text.empty() && text.back() != '\n') text += '\n';
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    if (present[static_cast<std::size_t>(entry.name)]) continue;
    text += entry.key;
    text += " = ";
    // The old text had no line for this setting, so this is the given value or else the default.
    text += setting_value_text(settings, entry.name);
    text += '\n';
  }
  return text;
}

std::optional<std::string> default_settings_path(const char* xdg_config_home, const char* home) {
  std::filesystem::path folder;
  // A relative or empty path falls through to `home`: with "conf" and "/home/kid" the result is
  // /home/kid/.config/toly/settings.conf. Either pointer may be null.
  if (xdg_config_home && xdg_config_home[0] == '/') {
    folder = xdg_config_home;
  } else if (home && home[0] != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return (folder / "toly" / "settings.conf").string();
}

}  // namespace toly
