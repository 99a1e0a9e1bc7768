#include "app/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace toly {
namespace {

constexpr std::size_t QUOTE_LIMIT = 40;

// At most QUOTE_LIMIT characters of the bad text, non-printing bytes as \xNN, so a line of junk
// cannot scramble the terminal it is reported on.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size() && at < QUOTE_LIMIT; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += text.size() > QUOTE_LIMIT ? "\"..." : "\"";
  return out;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<bool> yes_or_no(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

std::optional<SettingName> setting_named(std::string_view key) {
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    if (entry.key == key) return entry.name;
  }
  return std::nullopt;
}

// Counts the problems of one file and says each, up to the limit.
class ProblemReport {
 public:
  ProblemReport(const std::string& file_name, const WarningSink& warn)
      : file_name_(file_name), warn_(warn) {}
  ~ProblemReport() {
    if (count_ > MAX_SETTINGS_WARNINGS) {
      warn_(file_name_ + ": " + std::to_string(count_ - MAX_SETTINGS_WARNINGS) +
            " more problems not shown; their lines are skipped");
    }
  }
  ProblemReport(const ProblemReport&) = delete;
  ProblemReport& operator=(const ProblemReport&) = delete;

  void line(std::size_t number, const std::string& problem) {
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
      report.line(number, quoted(name) + " cannot be " + quoted(value) + " (" +
                              std::string(setting_values(*setting_named(name))) + ")");
      break;
  }
}

// Feeds the lines of a file to read_line as they arrive, so a huge line costs no memory: past
// MAX_SETTINGS_LINE bytes the rest of it is only counted.
class LineSplitter {
 public:
  LineSplitter(Settings& settings, ProblemReport& report) : settings_(settings), report_(report) {}

  void feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == '\n') {
        end_line();
      } else if (line_.size() < MAX_SETTINGS_LINE) {
        line_ += c;
      } else {
        too_long_ = true;
      }
    }
  }

  void finish() {
    if (!line_.empty() || too_long_) end_line();
  }

 private:
  void end_line() {
    ++number_;
    if (too_long_) {
      report_.line(number_, "longer than " + std::to_string(MAX_SETTINGS_LINE) + " bytes");
    } else {
      read_line(line_, number_, settings_, report_);
    }
    line_.clear();
    too_long_ = false;
  }

  Settings& settings_;
  ProblemReport& report_;
  std::string line_;
  bool too_long_ = false;
  std::size_t number_ = 0;
};

std::string system_error(int error) {
  return std::strerror(error);
}

}  // namespace

std::string_view setting_key(SettingName name) {
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    if (entry.name == name) return entry.key;
  }
  return {};
}

std::string_view setting_values(SettingName name) {
  switch (name) {
    case SettingName::VOLUME:
      return "a number from 0 to 100";
    case SettingName::LETTER_Z:
      return "zee or zed";
    default:
      return "yes or no";
  }
}

SettingResult apply_setting(Settings& settings, std::string_view name, std::string_view value) {
  const auto setting = setting_named(name);
  if (!setting) return SettingResult::UNKNOWN_NAME;
  return apply_setting(settings, *setting, value);
}

SettingResult apply_setting(Settings& settings, SettingName setting, std::string_view value) {
  if (setting == SettingName::VOLUME) {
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
    case SettingName::VOLUME:
    case SettingName::LETTER_Z:
      break;
  }
  return SettingResult::SET;
}

void read_settings_text(std::string_view text, const std::string& file_name, Settings& settings,
                        const WarningSink& warn) {
  ProblemReport report(file_name, warn);
  LineSplitter splitter(settings, report);
  splitter.feed(text);
  splitter.finish();
}

void read_settings_file(const std::string& path, Settings& settings, const WarningSink& warn) {
  // Without blocking: a named pipe in the file's place would otherwise hold the start forever.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    if (errno != ENOENT) warn(path + ": cannot be read (" + system_error(errno) + ")");
    return;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    warn(path + ": not a plain file; the settings are left as they are by default");
    ::close(descriptor);
    return;
  }
  // Read whole before any of it counts, so a read that fails half-way changes nothing.
  Settings read = settings;
  {
    ProblemReport report(path, warn);
    LineSplitter splitter(read, report);
    char buffer[4096];
    for (;;) {
      const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        const int error = errno;
        ::close(descriptor);
        warn(path + ": cannot be read (" + system_error(error) + ")");
        return;
      }
      if (count == 0) break;
      splitter.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
    splitter.finish();
  }
  ::close(descriptor);
  settings = read;
}

std::string settings_text(const Settings& settings) {
  auto yes = [](bool flag) { return flag ? "yes" : "no"; };
  std::string text =
      "# TOL'Y's settings, kept by toly --save-settings. One \"name = value\" a line;\n"
      "# yes or no, a number from 0 to 100 for the volume, zee or zed for letter-z. Lines\n"
      "# starting with # are skipped.\n";
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    text += entry.key;
    text += " = ";
    switch (entry.name) {
      case SettingName::QUICK_START:
        text += yes(settings.quick_start);
        break;
      case SettingName::BRIGHT:
        text += yes(settings.bright);
        break;
      case SettingName::SPEECH:
        text += yes(settings.speech);
        break;
      case SettingName::SOUND:
        text += yes(settings.sound);
        break;
      case SettingName::VOLUME:
        text += std::to_string(settings.volume);
        break;
      case SettingName::WINDOW:
        text += yes(settings.window);
        break;
      case SettingName::LETTER_Z:
        text += settings.letter_z_zed ? "zed" : "zee";
        break;
    }
    text += '\n';
  }
  return text;
}

std::optional<std::string> default_settings_path(const char* xdg_config_home, const char* home) {
  std::filesystem::path folder;
  if (xdg_config_home && xdg_config_home[0] == '/') {
    folder = xdg_config_home;
  } else if (home && home[0] != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return (folder / "toly" / "settings.conf").string();
}

std::optional<std::string> write_settings_file(const std::string& path, const Settings& settings,
                                               const BeforeRename& before_rename) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot make the folder " + folder.string() + " (" + error.message() + ")";

  // A hidden name beside the file, made unique by mkostemp.
  std::string hidden_name = ".";
  hidden_name += target.filename().string();
  hidden_name += ".XXXXXX";
  std::string temporary = (folder / hidden_name).string();
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0)
    return "cannot write in " + folder.string() + " (" + system_error(errno) + ")";
  auto give_up = [&](int code) -> std::optional<std::string> {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return "cannot write " + path + " (" + system_error(code) + ")";
  };

  const std::string text = settings_text(settings);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return give_up(errno);
    written += static_cast<std::size_t>(count);
  }
  // The same permissions a file made by an editor would get, whatever mkstemp chose.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(descriptor, 0666 & ~mask) != 0) return give_up(errno);
  // On the disk before the name moves: after a power cut the name holds the old text or the new.
  if (::fsync(descriptor) != 0) return give_up(errno);
  if (::close(descriptor) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return "cannot write " + path + " (" + system_error(code) + ")";
  }
  if (before_rename) before_rename();
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return "cannot write " + path + " (" + system_error(code) + ")";
  }
  const int folder_descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_descriptor >= 0) {
    ::fsync(folder_descriptor);
    ::close(folder_descriptor);
  }
  return std::nullopt;
}

}  // namespace toly
