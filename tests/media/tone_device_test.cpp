// The real speaker backend: SDL's dummy driver clocks the player from its own device thread, and
// without any device a timer keeps foreground tunes ending, with one warning.
#include <gtest/gtest.h>

#if defined(TOLY_HAVE_SDL)
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "media/tune_script.hpp"
#include "platform/sdl_audio.hpp"

namespace toly {
namespace {

// Waits as the SDL platform does: sleep, then let the audio backend keep time.
class ServicedPlatform : public Platform {
 public:
  explicit ServicedPlatform(SdlAudio& audio) : audio_(audio) {}
  void poll() override {}
  void wait_for_key() override {}
  void wait_until(const std::function<bool()>& done) override {
    while (!done()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      audio_.service();
    }
  }
  void pause(std::uint32_t) override {}
  std::uint32_t hundredths_since_midnight() override { return 0; }

 private:
  SdlAudio& audio_;
};

class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (saved_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

// Plays a foreground tune of about 0.4 s and gives how long the call held the game.
double foreground_seconds(Machine& machine) {
  const auto start = std::chrono::steady_clock::now();
  run_tune_script(machine, "T120 L8 N37 N44 N46");  // returns at the end of the second note
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr double EXPECTED_SECONDS = (130 + 18 + 130) / TONE_TICKS_PER_SECOND;

TEST(ToneDevice, TheDummyDriversDeviceThreadClocksThePlayer) {
  AudioDriver driver("dummy");
  Machine machine;
  std::atomic<std::uint64_t> frames{0};
  AudioOptions options;
  options.tap = [&frames](const std::int16_t*, std::size_t count) { frames += count; };
  SdlAudio audio(machine.player, options);
  ServicedPlatform platform(audio);
  machine.platform = &platform;
  audio.open();
  ASSERT_TRUE(audio.has_device()) << SDL_GetError();
  // The dummy driver keeps its own pace, so the test follows its samples, not the wall clock:
  // the call returns within one buffer (512 frames, 6.2 ticks) after the moment, tick 277.
  run_tune_script(machine, "T120 L8 N37 N44 N46");
  const std::uint64_t returned = machine.player.tick_count();
  EXPECT_GE(returned, 277u);
  EXPECT_LE(returned, 277u + 7u);
  audio.close();
  // Every tick came from samples: those handed out plus the renderer's lookahead.
  const std::uint64_t rendered = frames.load() + ToneRenderer::LOOKAHEAD_FRAMES;
  EXPECT_EQ(machine.player.tick_count(), rendered * UNITS_PER_SAMPLE / UNITS_PER_TICK);
}

TEST(ToneDevice, WithoutADeviceATimerKeepsTimeAfterOneWarning) {
  AudioDriver driver("no-such-driver");
  Machine machine;
  SdlAudio audio(machine.player, AudioOptions{});
  ServicedPlatform platform(audio);
  machine.platform = &platform;
  ::testing::internal::CaptureStderr();
  audio.open();
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio.has_device());
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  EXPECT_NE(warning.find("no audio device"), std::string::npos) << warning;
  const double seconds = foreground_seconds(machine);
  EXPECT_GT(seconds, EXPECTED_SECONDS - 0.03);
  EXPECT_LT(seconds, EXPECTED_SECONDS + 0.2);
  audio.close();
}

}  // namespace
}  // namespace toly
#endif
