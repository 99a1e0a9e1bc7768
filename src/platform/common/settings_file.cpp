/*
 * Ties the settings text to its file on disk: reading parses a size-limited file into a copy of
 * the settings, and both ways of saving end in one update of the existing text.
 */
#include "platform/common/settings_file.hpp"

#include "platform/common/atomic_file.hpp"

namespace toly {

void read_settings_file(const std::string& path, Settings& settings, const WarningSink& warn) {
  const TextFile file = read_text_file(path, MAX_SETTINGS_BYTES);
  switch (file.kind) {
    case TextFile::Kind::MISSING:
      return;
    case TextFile::Kind::CANNOT_READ:
      warn(path + ": " + text_file_problem(file, MAX_SETTINGS_BYTES));
      return;
    case TextFile::Kind::NOT_PLAIN:
    case TextFile::Kind::TOO_LONG:
      // The settings stay as the caller passed them, so the warning holds only when those are
      // still the defaults.
      warn(path + ": " + text_file_problem(file, MAX_SETTINGS_BYTES) +
           "; the settings are left as they are by default");
      return;
    case TextFile::Kind::READ:
      break;
  }
  // Read whole before any of it counts.
  Settings read = settings;
  // Should parsing throw, the caller's settings are untouched, since only the assignment after it
  // changes them.
  read_settings_text(file.text, path, read, warn);
  settings = read;
}

std::optional<std::string> save_settings_file(const std::string& path,
                                              const std::vector<SettingChoice>& given,
                                              const BeforeRename& before_rename) {
  // The new text is made inside the callback, from the old text handed to it.
  return update_text_file(
      path, MAX_SETTINGS_BYTES,
      [&given](const std::optional<std::string>& old) { return updated_settings_text(old, given); },
      before_rename);
}

std::optional<std::string> write_settings_file(const std::string& path, const Settings& settings,
                                               const BeforeRename& before_rename) {
  // Values equal to their defaults are listed too.
  std::vector<SettingChoice> every;
  for (const SettingEntry& entry : SETTING_ENTRIES) {
    every.push_back({entry.name, setting_value_text(settings, entry.name)});
  }
  return save_settings_file(path, every, before_rename);
}

}  // namespace toly
