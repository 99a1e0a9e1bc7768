// The real speaker backend: SDL's dummy driver clocks the player from its own device thread, and
// without any device a timer keeps foreground tunes ending, with one warning. After a second of
// silence the device closes, and the next element opens it again in time for its first sample.
#include <gtest/gtest.h>

#if defined(TOLY_HAVE_SDL)
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "media/tune_script.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace toly {
namespace {

using Clock = std::chrono::steady_clock;

// Waits as the SDL platform does: sleep, then let the audio backend keep time. A wait that
// nothing ends (no clock running the player) fails the test instead of hanging it.
class ServicedPlatform : public Platform {
 public:
  explicit ServicedPlatform(SdlAudio& audio) : audio_(audio) {}
  void poll() override {}
  void wait_for_key() override {}
  void wait_until(const std::function<bool()>& done) override {
    const auto give_up = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > give_up) throw std::runtime_error("nothing clocks the player");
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
// "T120 L8 N37 N44 N46" returns at its moment, 277 ticks after its first note started, or within
// the dummy driver's next buffer (512 frames, 6.2 ticks) after it.
constexpr std::uint64_t FOREGROUND_MOMENT = 277;
constexpr std::uint64_t ONE_BUFFER_TICKS = 7;

// What the device was handed: how many frames, the last sounding one, and the first sounding
// sample after `arm`, with the buffer that held it and the moment that buffer was handed over.
class Capture {
 public:
  void take(const std::int16_t* samples, std::size_t count) {
    const std::int64_t now = Clock::now().time_since_epoch().count();
    const std::int16_t* end = samples + count;
    const auto last = std::find_if(std::reverse_iterator(end), std::reverse_iterator(samples),
                                   [](std::int16_t v) { return v != 0; });
    if (last.base() != samples) {
      last_sound_ = static_cast<std::int64_t>(frames_.load()) + (last.base() - samples) - 1;
    }
    if (!found_.load()) {
      const auto* sound = std::find_if(samples, end, [](std::int16_t v) { return v != 0; });
      if (sound != end) {
        handed_at_ = now;
        offset_ = static_cast<std::size_t>(sound - samples);
        first_sound_ = static_cast<std::int64_t>(frames_.load() + offset_);
        buffer_.assign(samples, end);
        found_.store(true, std::memory_order_release);
      }
    }
    frames_ += count;
  }
  // Call while the device is closed.
  void arm() {
    armed_frames_ = frames_.load();
    found_ = false;
  }
  std::uint64_t frames() const { return frames_.load(); }
  std::int64_t last_sound() const { return last_sound_.load(); }
  bool found() const { return found_.load(std::memory_order_acquire); }
  // Frames the device was handed after `arm` before the first sounding one.
  std::int64_t frames_before_sound() const {
    return first_sound_ - static_cast<std::int64_t>(armed_frames_);
  }
  // From `since` to the moment the first sounding sample was due to play.
  double seconds_to_sound(Clock::time_point since) const {
    const Clock::time_point handed{Clock::duration{handed_at_}};
    return std::chrono::duration<double>(handed - since).count() +
           static_cast<double>(offset_) / SAMPLE_RATE;
  }
  // The first sounding sample and those after it in its buffer.
  std::vector<std::int16_t> first_sound_onwards() const {
    return std::vector<std::int16_t>(buffer_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                     buffer_.end());
  }

 private:
  std::atomic<std::uint64_t> frames_{0};
  std::atomic<std::int64_t> last_sound_{-1};
  std::atomic<bool> found_{false};
  // Written by the device thread before `found_` is set, read only after it is seen set.
  std::int64_t first_sound_ = -1;
  std::int64_t handed_at_ = 0;
  std::size_t offset_ = 0;
  std::vector<std::int16_t> buffer_;
  std::uint64_t armed_frames_ = 0;
};

// The speaker of one test on SDL's dummy driver, with the tick at which each element started.
class DummySpeaker {
 public:
  DummySpeaker() : audio(machine.player, options()) {
    machine.platform = &platform;
    machine.player.set_start_listener([this](std::uint64_t tick, const NoteElement& element) {
      std::lock_guard lock(mutex_);
      starts_.push_back({tick, element});
    });
  }
  std::vector<std::pair<std::uint64_t, NoteElement>> starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
  }
  // Plays a foreground string and gives the ticks from its first element's start to the moment
  // run_tune_script returned.
  std::uint64_t foreground_ticks(const std::string& script) {
    const std::size_t before = starts().size();
    run_tune_script(machine, script);
    const std::uint64_t returned = machine.player.tick_count();
    return returned - starts().at(before).first;
  }
  // Lets the device play silence until the player has been idle for `ticks`.
  void wait_idle_for(std::uint64_t ticks) {
    platform.wait_until([this, ticks] { return machine.player.ticks_idle() >= ticks; });
  }

  std::unique_ptr<AudioDriver> driver = std::make_unique<AudioDriver>("dummy");
  Machine machine;
  Capture capture;
  SdlAudio audio;
  ServicedPlatform platform{audio};

 private:
  AudioOptions options() {
    AudioOptions options;
    options.tap = [this](const std::int16_t* samples, std::size_t count) {
      capture.take(samples, count);
    };
    return options;
  }
  mutable std::mutex mutex_;
  std::vector<std::pair<std::uint64_t, NoteElement>> starts_;
};

std::size_t thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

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

TEST(ToneDevice, ATuneAfterALongSilenceOpensTheClosedDeviceAndStartsOnTime) {
  DummySpeaker speaker;
  SdlAudio& audio = speaker.audio;
  Machine& machine = speaker.machine;
  audio.open();
  ASSERT_TRUE(audio.has_device()) << SDL_GetError();
  const std::uint64_t fresh = speaker.foreground_ticks("T120 L8 N37 N44 N46");
  EXPECT_GE(fresh, FOREGROUND_MOMENT);
  EXPECT_LE(fresh, FOREGROUND_MOMENT + ONE_BUFFER_TICKS);

  // Half a second after the tune the device still runs, so a tune that follows closely never
  // waits for it; after a second it closes and nothing clocks the player any more.
  speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING / 2);
  audio.rest();
  EXPECT_TRUE(audio.has_device());
  EXPECT_FALSE(audio.resting());
  speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING);
  audio.rest();
  EXPECT_FALSE(audio.has_device());
  EXPECT_TRUE(audio.resting());
  const std::uint64_t closed_at = machine.player.tick_count();
  const std::uint64_t frames_closed = speaker.capture.frames();
  const std::int64_t last_sound_closed = speaker.capture.last_sound();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(machine.player.tick_count(), closed_at);
  EXPECT_EQ(speaker.capture.frames(), frames_closed);

  speaker.capture.arm();
  const Clock::time_point called = Clock::now();
  const std::uint64_t reopened = speaker.foreground_ticks("T120 L8 N37 N44 N46");
  EXPECT_TRUE(audio.has_device());
  EXPECT_FALSE(audio.resting());
  // The game resumes at the same moment of the tune as on a device that never closed.
  EXPECT_GE(reopened, FOREGROUND_MOMENT);
  EXPECT_LE(reopened, FOREGROUND_MOMENT + ONE_BUFFER_TICKS);
  // On the audio clock the first note sounds within 20 ms (960 frames) of the device's new
  // stream, and on the wall clock within 20 ms of the call.
  ASSERT_TRUE(speaker.capture.found()) << "the note never sounded";
  const std::int64_t frames_before = speaker.capture.frames_before_sound();
  EXPECT_LT(frames_before, 960);
  const double seconds = speaker.capture.seconds_to_sound(called);
  EXPECT_LT(seconds, 0.020);
  // No click: the device stopped after a second of silence, and the new stream starts in
  // silence and fades the note in over its first 2 ms.
  EXPECT_LT(last_sound_closed, static_cast<std::int64_t>(frames_closed) - SAMPLE_RATE * 9 / 10);
  const std::vector<std::int16_t> onset = speaker.capture.first_sound_onwards();
  const double amplitude = ToneRenderer().amplitude();
  for (std::size_t i = 0; i < ToneRenderer::RAMP_FRAMES && i < onset.size(); ++i) {
    const double ramp = amplitude * static_cast<double>(i + 1) / ToneRenderer::RAMP_FRAMES;
    EXPECT_LE(std::abs(onset[i]), 1.2 * ramp + 2) << "sample " << i << " of the note";
  }
  std::cout << "first sample of the note " << frames_before << " frames into the new stream, "
            << seconds * 1000 << " ms after run_tune_script\n";
  audio.close();
}

TEST(ToneDevice, ABackgroundTuneOnAClosedDeviceOpensItAndPlaysThroughAFullQueue) {
  DummySpeaker speaker;
  SdlAudio& audio = speaker.audio;
  audio.open();
  ASSERT_TRUE(audio.has_device()) << SDL_GetError();
  speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING);
  audio.rest();
  ASSERT_TRUE(audio.resting());
  // 24 notes and their gaps are 48 elements: the game waits for room as the device plays.
  std::string notes = "MB T200 L32";
  for (int n = 0; n < 24; ++n) notes += " N" + std::to_string(37 + n % 12);
  TuneState copy = speaker.machine.tune;
  const std::vector<NoteElement> expected = tune_elements(copy, notes);
  ASSERT_GT(expected.size(), TonePlayer::QUEUE_CAPACITY);
  ASSERT_NO_THROW(run_tune_script(speaker.machine, notes));
  EXPECT_TRUE(audio.has_device());
  speaker.platform.wait_until([&] { return speaker.machine.player.idle(); });
  // Every element in order, each starting as the one before it ended, on the device's clock.
  const auto starts = speaker.starts();
  ASSERT_EQ(starts.size(), expected.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].second, expected[i]) << "element " << i;
    if (i > 0) {
      EXPECT_EQ(starts[i].first - starts[i - 1].first, expected[i - 1].duration) << i;
    }
  }
  audio.close();
}

TEST(ToneDevice, WhenTheDeviceCannotOpenAgainATimerKeepsTimeAfterOneWarning) {
  DummySpeaker speaker;
  SdlAudio& audio = speaker.audio;
  audio.open();
  ASSERT_TRUE(audio.has_device()) << SDL_GetError();
  speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING);
  audio.rest();
  ASSERT_TRUE(audio.resting());
  speaker.driver.reset();  // back to the driver of before, then none that exists
  speaker.driver = std::make_unique<AudioDriver>("no-such-driver");
  ::testing::internal::CaptureStderr();
  const double seconds = foreground_seconds(speaker.machine);
  speaker.platform.wait_until([&] { return speaker.machine.player.idle(); });
  speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING);
  audio.rest();
  const double again = foreground_seconds(speaker.machine);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio.has_device());
  EXPECT_FALSE(audio.resting());
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  EXPECT_NE(warning.find("no audio device"), std::string::npos) << warning;
  for (const double s : {seconds, again}) {
    EXPECT_GT(s, EXPECTED_SECONDS - 0.03);
    EXPECT_LT(s, EXPECTED_SECONDS + 0.2);
  }
  audio.close();
}

TEST(ToneDevice, TheDeviceThreadTellsTheGameOnceWhenTheSilenceIsLongEnoughToClose) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const Uint32 quiet = SDL_RegisterEvents(1);
  ASSERT_NE(quiet, static_cast<Uint32>(-1));
  const std::size_t threads_before = thread_count();
  {
    DummySpeaker speaker;
    speaker.audio.set_quiet_event(quiet);
    speaker.audio.open();
    ASSERT_TRUE(speaker.audio.has_device()) << SDL_GetError();
    run_tune_script(speaker.machine, "MB T120 L8 N37");
    // The word comes while the game sleeps in the event wait, once the silence after the note
    // has lasted long enough, and only once.
    int words = 0;
    std::uint64_t idle_when_told = 0;
    const auto give_up = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < give_up && words == 0) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100) && event.type == quiet) {
        ++words;
        idle_when_told = speaker.machine.player.ticks_idle();
      }
    }
    ASSERT_EQ(words, 1);
    EXPECT_GE(idle_when_told, SdlAudio::QUIET_TICKS_BEFORE_CLOSING);
    EXPECT_LT(idle_when_told, SdlAudio::QUIET_TICKS_BEFORE_CLOSING + 20);
    speaker.wait_idle_for(SdlAudio::QUIET_TICKS_BEFORE_CLOSING + 200);
    SDL_Event event;
    while (SDL_PollEvent(&event)) EXPECT_NE(event.type, quiet) << "told twice";
    // Closed, the speaker leaves no thread behind that could wake.
    speaker.audio.rest();
    EXPECT_TRUE(speaker.audio.resting());
    EXPECT_EQ(thread_count(), threads_before);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace toly
#endif
