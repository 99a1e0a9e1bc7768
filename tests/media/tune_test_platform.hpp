// A platform for tune tests: every wait lets the player's clock run one tick at a time, so the
// exact tick at which the game resumes can be checked.
#pragma once

#include <cstdint>
#include <vector>

#include "media/machine.hpp"
#include "media/platform.hpp"

namespace toly::testing {

class TickingPlatform : public Platform {
 public:
  explicit TickingPlatform(Machine& machine) : machine_(machine) { machine.platform = this; }

  void poll() override {}
  void wait_for_key() override { machine_.player.advance(1); }
  void wait_until(const std::function<bool()>& done) override {
    ++waits;
    if (machine_.player.queue_full()) ++waits_on_full_queue;
    while (!done()) machine_.player.advance(1);
  }
  void pause(std::uint32_t ticks) override { machine_.player.advance(ticks); }
  std::uint32_t hundredths_since_midnight() override { return 0; }

  // Lets the player sound whatever is still queued.
  void play_out() {
    while (!machine_.player.idle()) machine_.player.advance(1);
  }

  int waits = 0;
  int waits_on_full_queue = 0;

 private:
  Machine& machine_;
};

// Each element with the player's tick when it started.
struct StartedElement {
  std::uint64_t tick;
  NoteElement element;
  bool operator==(const StartedElement&) const = default;
};

inline std::vector<StartedElement>& record_starts(Machine& machine,
                                                  std::vector<StartedElement>& starts) {
  machine.player.set_start_listener([&starts](std::uint64_t tick, const NoteElement& element) {
    starts.push_back({tick, element});
  });
  return starts;
}

constexpr NoteElement tone(std::uint32_t frequency, std::uint32_t ticks) {
  return {NoteElement::Kind::TONE, frequency, ticks};
}
constexpr NoteElement rest(std::uint32_t ticks) {
  return {NoteElement::Kind::SILENCE, 0, ticks};
}

}  // namespace toly::testing
