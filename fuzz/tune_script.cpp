// Random tune-command strings, several per input (split at line feeds) so the state carries from
// one to the next: each either runs or stops with "Illegal function call"; no crash, hang or
// sanitizer report. What the player sounds must be exactly what the strings read into.
#include "media/tune_script.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "media/errors.hpp"
#include "media/machine.hpp"

namespace {

// Lets the player's time pass in every wait, jumping to the last tick of the sounding element
// (where the foreground rule may be met) so long notes do not make the fuzzer slow.
class JumpingPlatform : public toly::Platform {
 public:
  explicit JumpingPlatform(toly::TonePlayer& player) : player_(player) {}
  void poll() override {}
  void wait_for_key() override {}
  void wait_until(const std::function<bool()>& done) override {
    while (!done()) {
      // A wait that nothing can end would hang the game.
      if (player_.idle()) std::abort();
      const std::uint32_t left = player_.ticks_left();
      player_.advance(left > 1 ? left - 1 : 1);
    }
  }
  void pause(std::uint32_t ticks) override { player_.advance(ticks); }
  std::uint32_t hundredths_since_midnight() override { return 0; }

 private:
  toly::TonePlayer& player_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto machine = std::make_unique<toly::Machine>();
  JumpingPlatform platform(machine->player);
  machine->platform = &platform;
  std::vector<toly::NoteElement> started;
  machine->player.set_start_listener(
      [&started](std::uint64_t, const toly::NoteElement& element) { started.push_back(element); });

  std::vector<toly::NoteElement> expected;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  while (from <= input.size()) {
    std::size_t to = input.find('\n', from);
    if (to == std::string_view::npos) to = input.size();
    const std::string_view script = input.substr(from, to - from);
    from = to + 1;

    // The same string read apart from running, on a copy of the state.
    toly::TuneState copy = machine->tune;
    bool reading_failed = false;
    try {
      toly::TuneParser parser(copy, script);
      while (const auto element = parser.next()) expected.push_back(*element);
    } catch (const toly::GameStop& stop) {
      if (stop.code() != toly::ErrorCode::ILLEGAL_FUNCTION_CALL) std::abort();
      reading_failed = true;
    }
    bool running_failed = false;
    try {
      toly::run_tune_script(*machine, script);
    } catch (const toly::GameStop& stop) {
      if (stop.code() != toly::ErrorCode::ILLEGAL_FUNCTION_CALL) std::abort();
      running_failed = true;
    }
    if (reading_failed != running_failed) std::abort();
    if (running_failed) break;  // the game stops here
  }
  while (!machine->player.idle()) machine->player.advance(machine->player.ticks_left());
  if (started != expected) std::abort();
  machine->player.set_start_listener(nullptr);
  return 0;
}
