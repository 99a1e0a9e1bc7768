// Random settings files: whatever the bytes, reading them never crashes or stops, every setting
// ends within its range, the warnings stay a screenful, and a file written from the result reads
// back to the same settings with no warning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  toly::Settings settings;
  int warnings = 0;
  toly::read_settings_text(text, "fuzz.conf", settings, [&warnings](const std::string& warning) {
    ++warnings;
    // A warning quotes at most a short piece of its line.
    if (warning.size() > 420) std::abort();
  });
  if (warnings > toly::MAX_SETTINGS_WARNINGS + 1) std::abort();
  if (settings.volume < 0 || settings.volume > toly::MAX_VOLUME) std::abort();

  toly::Settings again;
  toly::read_settings_text(toly::settings_text(settings), "again.conf", again,
                           [](const std::string&) { std::abort(); });
  if (!(again == settings)) std::abort();
  return 0;
}
