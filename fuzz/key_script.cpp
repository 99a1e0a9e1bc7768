// Random key scripts: each is either read, or refused with a short, printable message naming a
// line the script has; no crash, hang or sanitizer report. A script that reads is then played on
// the headless driver (without its shots and dumps, which would write files), through every kind
// of wait the game makes, until it runs out.
#include "platform/headless/key_script.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "media/tune_script.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

void check_message(const std::string& message, std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  constexpr std::string_view PREFIX = "script line ";
  if (message.rfind(PREFIX, 0) != 0) std::abort();
  const unsigned long line = std::strtoul(message.c_str() + PREFIX.size(), nullptr, 10);
  if (line < 1 || line > lines) std::abort();
  // Forty characters of the input at most, each escaped in at most four.
  if (message.size() > 256) std::abort();
  for (const char c : message) {
    if (c < 32 || c > 126) std::abort();
  }
}

void play(std::vector<toly::ScriptCommand> script, std::size_t lines) {
  auto machine = std::make_unique<toly::Machine>();
  std::erase_if(script, [](const toly::ScriptCommand& command) {
    return command.kind == toly::ScriptCommand::Kind::SHOT ||
           command.kind == toly::ScriptCommand::Kind::DUMP;
  });
  toly::HeadlessPlatform platform(*machine, std::move(script), {});
  machine->platform = &platform;
  std::uint64_t before = 0;
  auto check_time = [&] {
    if (platform.now() < before) std::abort();
    if (platform.hundredths_since_midnight() >= 24u * 60 * 60 * 100) std::abort();
    before = platform.now();
  };
  try {
    platform.start();
    // Every round takes at least one command, so the script runs out within its lines.
    for (std::size_t round = 0; round <= lines + 1; ++round) {
      while (machine->keyboard.buffer.pop()) {
      }
      switch (round % 4) {
        case 0:
          platform.wait_for_key();
          break;
        case 1:
          toly::run_tune_script(*machine, "MF T200 L16 CDEC");
          platform.wait_for_key();
          break;
        case 2:
          toly::run_tune_script(*machine, "MB L8 EGE");
          platform.pause(291);
          platform.wait_for_key();
          break;
        default:
          for (int step = 0; step < 3; ++step) platform.wait_for_frame();
          platform.wait_for_key();
          break;
      }
      check_time();
    }
  } catch (const toly::ProgramEnd& end) {
    if (end.status != 3) std::abort();
    return;
  }
  std::abort();  // the script never ran out
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<toly::ScriptCommand> script;
  try {
    script = toly::parse_key_script(text);
  } catch (const toly::ScriptError& error) {
    check_message(error.what(), text);
    return 0;
  }
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  int last_line = 0;
  for (const toly::ScriptCommand& command : script) {
    if (command.line <= last_line || static_cast<std::size_t>(command.line) > lines) std::abort();
    last_line = command.line;
  }
  play(std::move(script), lines);
  return 0;
}
