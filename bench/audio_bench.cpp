// The sound's costs: how long the audio callback takes to fill one 10 ms buffer (the device
// waits on it), and how long a queued note takes to reach the device.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "media/machine.hpp"
#include "media/tone_synth.hpp"
#include "media/tune_script.hpp"

#if defined(TOLY_HAVE_SDL)
#include "platform/sdl/sdl_audio.hpp"
#endif

namespace {

using toly::NoteElement;

constexpr std::size_t FRAMES_PER_10_MS = 480;

// Keeps the player busy with the game's busiest sound: short legato and normal notes, high and low.
void keep_playing(toly::TonePlayer& player, toly::TuneState& state) {
  if (player.elements_waiting() > 8) return;
  for (const NoteElement& e : toly::tune_elements(state, "T255 L32 ML N84 N1 MN N46 N37 N60 N12"))
    player.try_add(e);
}

void callback_per_10_ms_buffer(benchmark::State& bench) {
  toly::TonePlayer player;
  toly::TuneState state;
  toly::ToneRenderer renderer;
  std::vector<std::int16_t> buffer(FRAMES_PER_10_MS);
  for (auto _ : bench) {
    bench.PauseTiming();
    keep_playing(player, state);
    bench.ResumeTiming();
    renderer.render(player, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  // The mean callback time as a percentage of the 10 ms it fills.
  bench.counters["percent_of_10ms"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * 0.0001,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(callback_per_10_ms_buffer)->Unit(benchmark::kMicrosecond);

// A device simulated on the sample clock: callbacks of `frames` frames at their real moments,
// the tune queued at a moment between two of them; the latency runs from the call to the end of
// the callback whose buffer carries the note's first sound.
void latency_on_the_sample_clock(benchmark::State& bench) {
  const auto frames = static_cast<std::size_t>(bench.range(0));
  const double buffer_seconds = static_cast<double>(frames) / toly::SAMPLE_RATE;
  std::uint32_t seed = 12345;
  double worst = 0, total = 0;
  std::int64_t runs = 0;
  for (auto _ : bench) {
    toly::TonePlayer player;
    toly::TuneState state;
    toly::ToneRenderer renderer;
    std::vector<std::int16_t> buffer(frames);
    for (int warm = 0; warm < 3; ++warm) renderer.render(player, buffer.data(), frames);
    // The call comes at a random point of the buffer now being played.
    seed = seed * 1103515245u + 12345u;
    const double call_into_buffer = (seed >> 8) % 10000 / 10000.0 * buffer_seconds;
    for (const NoteElement& e : toly::tune_elements(state, "MB L8 N46")) player.try_add(e);
    double latency = buffer_seconds - call_into_buffer;  // until the next callback runs
    for (;;) {
      renderer.render(player, buffer.data(), frames);
      bool sounded = false;
      for (const std::int16_t s : buffer) sounded = sounded || s != 0;
      if (sounded) break;
      latency += buffer_seconds;
    }
    worst = std::max(worst, latency);
    total += latency;
    ++runs;
    bench.SetIterationTime(latency);
  }
  bench.counters["mean_ms"] = total / static_cast<double>(runs) * 1000;
  bench.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(latency_on_the_sample_clock)->Arg(480)->Arg(512)->UseManualTime()->Iterations(200);

#if defined(TOLY_HAVE_SDL)
// The real path: SDL's device thread (the dummy driver unless SDL_AUDIODRIVER says otherwise)
// calling the renderer; from run_tune_script to the end of the callback that hands out the
// note's first sound.
void latency_through_the_sdl_device(benchmark::State& bench) {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
  toly::Machine machine;
  std::atomic<std::int64_t> first_sound_ns{0};
  toly::AudioOptions options;
  options.tap = [&first_sound_ns](const std::int16_t* samples, std::size_t frames) {
    if (first_sound_ns.load() != 0) return;
    for (std::size_t i = 0; i < frames; ++i) {
      if (samples[i] != 0) {
        first_sound_ns = std::chrono::steady_clock::now().time_since_epoch().count();
        return;
      }
    }
  };
  toly::SdlAudio audio(machine.player, options);
  audio.open();
  if (!audio.has_device()) {
    bench.SkipWithError("no SDL audio device");
    return;
  }
  struct Idle : toly::Platform {
    void poll() override {}
    void wait_for_key() override {}
    void wait_until(const std::function<bool()>& done) override {
      while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void pause(std::uint32_t) override {}
    std::uint32_t hundredths_since_midnight() override { return 0; }
  } platform;
  machine.platform = &platform;
  run_tune_script(machine, "MB T255 L64");
  std::uint32_t seed = 777;
  double worst = 0, total = 0;
  std::int64_t runs = 0;
  for (auto _ : bench) {
    platform.wait_until([&] { return machine.player.idle(); });
    seed = seed * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + (seed >> 8) % 15000));
    first_sound_ns = 0;
    const auto called = std::chrono::steady_clock::now();
    run_tune_script(machine, "N46");
    while (first_sound_ns.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    const double latency =
        static_cast<double>(first_sound_ns.load() - called.time_since_epoch().count()) * 1e-9;
    worst = std::max(worst, latency);
    total += latency;
    ++runs;
    bench.SetIterationTime(latency);
  }
  bench.counters["mean_ms"] = total / static_cast<double>(runs) * 1000;
  bench.counters["worst_ms"] = worst * 1000;
  audio.close();
}
BENCHMARK(latency_through_the_sdl_device)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
