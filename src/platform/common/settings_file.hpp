// The kept settings as a file: read at the start, and rewritten by --save-settings. The text is
// the game's (app/settings.hpp); opening, locking and writing the file is the platform's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.hpp"

namespace toly {

// Reads the file at `path` over `settings`. A missing file is the first start, said nothing of;
// one that cannot be read (a folder, no permission, not a plain file, longer than
// MAX_SETTINGS_BYTES) gives one warning and leaves the defaults. Never throws, never stops the
// game.
void read_settings_file(const std::string& path, Settings& settings, const WarningSink& warn);

// Called once the whole text is on the disk under its temporary name, before it takes the file's
// name: the tests' way in to stop the writer at its most delicate moment.
using BeforeRename = std::function<void()>;

// Keeps the given settings in the file at `path`: their lines changed, every other line kept (see
// updated_settings_text), written so that the file is always either the old one or the new one,
// whole, and through a symbolic link to its target. Makes the folder when it is missing. Returns
// the reason when it could not (an old file that cannot be read among them); the old file is
// then left as it was.
std::optional<std::string> save_settings_file(const std::string& path,
                                              const std::vector<SettingChoice>& given,
                                              const BeforeRename& before_rename = {});

// Keeps every setting of `settings` so.
std::optional<std::string> write_settings_file(const std::string& path, const Settings& settings,
                                               const BeforeRename& before_rename = {});

}  // namespace toly
