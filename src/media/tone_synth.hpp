// The speaker's sound: a band-limited square wave at the frequency the PC speaker really sounds,
// rendered at 48 kHz mono 16-bit. The renderer is also the player's clock: it lets the player's
// ticks pass at exact sample positions, so note lengths follow the sample clock and never drift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/tone_player.hpp"

namespace toly {

constexpr std::uint32_t SAMPLE_RATE = 48000;
// Time in units of 1 / (48000 x 1193180) s: a sample and a player tick are whole numbers of them.
constexpr std::uint64_t UNITS_PER_SAMPLE = PIT_FREQUENCY;
constexpr std::uint64_t UNITS_PER_TICK = std::uint64_t{TICK_DIVISOR} * SAMPLE_RATE;
static_assert(UNITS_PER_TICK / UNITS_PER_SAMPLE == 82);  // about 82.39 samples per tick

// The first sample that sounds at or after the start of player tick `tick`.
constexpr std::uint64_t first_sample_of_tick(std::uint64_t tick) {
  return (tick * UNITS_PER_TICK + UNITS_PER_SAMPLE - 1) / UNITS_PER_SAMPLE;
}
static_assert(first_sample_of_tick(1193180) == 98304000);  // whole seconds stay exact

// The speaker's timer divides 1193180 Hz by a whole number, so it sounds a little off the note.
constexpr double speaker_frequency(std::uint32_t frequency) {
  return static_cast<double>(PIT_FREQUENCY) / static_cast<double>(PIT_FREQUENCY / frequency);
}

class ToneRenderer {
 public:
  // Fade-in and fade-out at each sounding note's start and end, so notes never click.
  static constexpr std::size_t RAMP_FRAMES = 96;  // 2 ms
  // The square wave's steps are smoothed over this many samples before and after each step.
  static constexpr std::size_t STEP_HALF_WIDTH = 16;
  // Samples rendered ahead of those handed out, so a fade-out can end as the note ends.
  static constexpr std::size_t LOOKAHEAD_FRAMES = RAMP_FRAMES;
  static constexpr int DEFAULT_VOLUME = 60;

  explicit ToneRenderer(int volume = DEFAULT_VOLUME, bool mute = false);

  // Volume 0..100 (loudness grows with its square); muting keeps the clock running in silence.
  void set_volume(int volume);
  void set_mute(bool mute) { mute_ = mute; }
  // The peak sample value of a steady note at the current volume.
  double amplitude() const;

  // The audio device side: fills `frames` samples and lets the player's ticks pass with them.
  void render(TonePlayer& player, std::int16_t* out, std::size_t frames);
  // The headless side: lets exactly `ticks` ticks pass and appends the samples they last. Samples
  // stay aligned with the ticks: sample i of the whole output sounds at i / 48000 s.
  void render_ticks(TonePlayer& player, std::uint32_t ticks, std::vector<std::int16_t>& out);
  // Appends the samples still held back for the lookahead (the end of the headless output).
  void finish(std::vector<std::int16_t>& out);

 private:
  static constexpr std::size_t RING_SIZE = 8192;
  static constexpr std::size_t RING_MASK = RING_SIZE - 1;
  static constexpr std::size_t MAX_CHUNK = 4096;
  static constexpr std::size_t STEP_OVERSAMPLING = 64;

  std::size_t pending() const { return static_cast<std::size_t>(written_ - read_); }
  void follow_player(const TonePlayer& player);
  void synthesize(std::size_t frames);
  void add_step(double offset, float height);
  double band_limited_step(double x) const;
  void generate(TonePlayer& player, std::size_t frames);
  void generate_tick(TonePlayer& player);
  std::int16_t take_sample();

  std::vector<float> step_table_;  // the smoothed unit step, from -STEP_HALF_WIDTH to +
  std::vector<float> wave_;        // ring: band-limited square wave, -1..1
  std::vector<float> gain_;        // ring: fade envelope, 0 when silent
  std::uint64_t written_ = 0;      // samples synthesized so far
  std::uint64_t read_ = 0;         // samples handed out so far
  std::uint64_t units_since_tick_ = 0;

  std::uint32_t frequency_ = 0;  // what the player sounds, 0 = off
  double phase_ = 0;             // 0..1; high for the first half of the period
  double phase_step_ = 0;
  float level_ = 0;
  std::size_t sounding_samples_ = 0;

  int volume_ = DEFAULT_VOLUME;
  bool mute_ = false;
};

}  // namespace toly
