// The note queue shared by the game thread and the audio clock: run under ThreadSanitizer
// (-DTOLY_THREAD_SANITIZE=ON) these tests show adding and taking never interleave destructively.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "media/tune_script.hpp"

namespace toly {
namespace {

TEST(TonePlayerThreads, EveryElementAddedIsStartedOnceInOrderWhileTheClockRuns) {
  constexpr std::uint32_t COUNT = 20000;
  TonePlayer player;
  std::vector<std::uint32_t> started;  // written by the listener, under the player's lock
  started.reserve(COUNT);
  player.set_start_listener([&started](std::uint64_t, const NoteElement& element) {
    started.push_back(element.frequency);
  });

  std::atomic<bool> adding_done{false};
  std::thread clock([&] {
    while (!adding_done.load() || !player.idle()) {
      player.advance(1);
      (void)player.sounding_frequency();
    }
  });
  for (std::uint32_t i = 0; i < COUNT; ++i) {
    const NoteElement element{i % 2 ? NoteElement::Kind::TONE : NoteElement::Kind::SILENCE, i,
                              1 + i % 3};
    while (!player.try_add(element)) {
      // The game side looks at the queue while it waits, as the foreground rule does.
      (void)player.tones_waiting();
      (void)player.ticks_left();
      std::this_thread::yield();
    }
  }
  adding_done = true;
  clock.join();

  ASSERT_EQ(started.size(), COUNT);
  for (std::uint32_t i = 0; i < COUNT; ++i) ASSERT_EQ(started[i], i) << "element " << i;
}

// A platform whose waits sleep while another thread clocks the player, as on the real device.
class SleepingPlatform : public Platform {
 public:
  void poll() override {}
  void wait_for_key() override {}
  void wait_until(const std::function<bool()>& done) override {
    while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  void pause(std::uint32_t) override {}
  std::uint32_t hundredths_since_midnight() override { return 0; }
};

TEST(TonePlayerThreads, TunesRunWhileTheRendererClocksThePlayerOnAnotherThread) {
  Machine machine;
  SleepingPlatform platform;
  machine.platform = &platform;
  std::vector<NoteElement> started;
  machine.player.set_start_listener(
      [&started](std::uint64_t, const NoteElement& element) { started.push_back(element); });

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    ToneRenderer renderer;
    std::vector<std::int16_t> buffer(64);
    while (!stop.load()) renderer.render(machine.player, buffer.data(), buffer.size());
  });
  // Fast tempo so the queue fills and empties many times: foreground and background strings.
  std::vector<NoteElement> expected;
  TuneState copy;
  const std::string phrase = "T255 L64 N37 N44 MS N46 ML N40 P64 MN N50";
  for (int round = 0; round < 40; ++round) {
    const std::string script = (round % 2 ? "MB " : "MF ") + phrase;
    for (const NoteElement& e : tune_elements(copy, script)) expected.push_back(e);
    run_tune_script(machine, script);
  }
  platform.wait_until([&] { return machine.player.idle(); });
  stop = true;
  audio.join();
  EXPECT_EQ(started, expected);
}

}  // namespace
}  // namespace toly
