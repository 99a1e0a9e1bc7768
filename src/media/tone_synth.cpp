#include "media/tone_synth.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace toly {

namespace {

// The square wave's steps are smoothed with a windowed-sinc low-pass just under the Nyquist
// frequency: harmonics above it would otherwise fold back as an aliasing whistle.
constexpr double STEP_CUTOFF = 0.43;  // of the sample rate, about 20.6 kHz
// At volume 100 a note peaks at half of full scale, leaving room for the smoothed steps' ripple.
constexpr double FULL_VOLUME_AMPLITUDE = 0.5 * 32767.0;

double blackman(double x, double half_width) {
  const double angle = std::numbers::pi * x / half_width;
  return 0.42 + 0.5 * std::cos(angle) + 0.08 * std::cos(2 * angle);
}

double windowed_sinc(double x, double half_width) {
  const double argument = 2 * STEP_CUTOFF * x;
  const double sinc =
      argument == 0 ? 1.0 : std::sin(std::numbers::pi * argument) / (std::numbers::pi * argument);
  return 2 * STEP_CUTOFF * sinc * blackman(x, half_width);
}

}  // namespace

ToneRenderer::ToneRenderer(int volume, bool mute)
    : wave_(RING_SIZE, 0.0f), gain_(RING_SIZE, 0.0f), mute_(mute) {
  set_volume(volume);
  // The smoothed step is the running integral of the low-pass impulse, scaled to end at 1.
  constexpr double half = STEP_HALF_WIDTH;
  constexpr std::size_t points = 2 * STEP_HALF_WIDTH * STEP_OVERSAMPLING + 1;
  constexpr int fine = 16;  // integration steps per table point
  step_table_.resize(points);
  std::vector<double> integral(points, 0.0);
  const double spacing = 1.0 / STEP_OVERSAMPLING;
  double sum = 0;
  for (std::size_t i = 1; i < points; ++i) {
    const double start = -half + static_cast<double>(i - 1) * spacing;
    for (int k = 0; k < fine; ++k) {
      const double a = start + spacing * k / fine;
      const double b = start + spacing * (k + 1) / fine;
      sum += (windowed_sinc(a, half) + windowed_sinc(b, half)) * 0.5 * (b - a);
    }
    integral[i] = sum;
  }
  for (std::size_t i = 0; i < points; ++i) {
    step_table_[i] = static_cast<float>(integral[i] / sum);
  }
}

void ToneRenderer::set_volume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
}

double ToneRenderer::amplitude() const {
  if (mute_) return 0;
  const double share = volume_ / 100.0;
  return FULL_VOLUME_AMPLITUDE * share * share;
}

double ToneRenderer::band_limited_step(double x) const {
  if (x <= -static_cast<double>(STEP_HALF_WIDTH)) return 0;
  if (x >= static_cast<double>(STEP_HALF_WIDTH)) return 1;
  const double position = (x + STEP_HALF_WIDTH) * STEP_OVERSAMPLING;
  const auto index = static_cast<std::size_t>(position);
  const double fraction = position - static_cast<double>(index);
  const double low = step_table_[index];
  const double high = step_table_[std::min(index + 1, step_table_.size() - 1)];
  return low + (high - low) * fraction;
}

// A step of `height` at `offset` samples after the sample being written (0 < offset <= 1): the
// plain square wave already jumps at the next sample, so only the difference between the smoothed
// and the sharp step is added, to the samples around it.
void ToneRenderer::add_step(double offset, float height) {
  const auto half = static_cast<std::int64_t>(STEP_HALF_WIDTH);
  for (std::int64_t k = 1 - half; k <= half; ++k) {
    // Samples already handed out cannot change any more (only at the very start of the output).
    if (static_cast<std::int64_t>(written_) + k < static_cast<std::int64_t>(read_)) continue;
    const double x = static_cast<double>(k) - offset;
    const double sharp = x >= 0 ? 1.0 : 0.0;
    const auto index =
        static_cast<std::size_t>(static_cast<std::int64_t>(written_) + k) & RING_MASK;
    wave_[index] += static_cast<float>(height * (band_limited_step(x) - sharp));
  }
}

// Called at every point where the player may have changed what it sounds: a tick, or the start
// of a buffer (the game may have started an idle player).
void ToneRenderer::follow_player(const TonePlayer& player) {
  const std::uint32_t frequency = player.sounding_frequency();
  if (frequency == frequency_) return;
  if (frequency_ == 0) {
    // A note after silence starts in the middle of its high half and fades in.
    phase_ = 0.25;
    level_ = 1;
    sounding_samples_ = 0;
  } else if (frequency == 0) {
    // The note has ended at the sample being written: fade out the samples before it, which the
    // lookahead still holds.
    const std::size_t fade = std::min({RAMP_FRAMES, sounding_samples_, pending()});
    for (std::size_t j = 0; j < fade; ++j) {
      float& gain = gain_[static_cast<std::size_t>(written_ - 1 - j) & RING_MASK];
      gain = std::min(gain, static_cast<float>((static_cast<double>(j) + 0.5) / RAMP_FRAMES));
    }
    level_ = 0;
  }
  // A legato change of note keeps the wave's phase, so it joins without a break.
  frequency_ = frequency;
  phase_step_ = frequency == 0 ? 0 : speaker_frequency(frequency) / SAMPLE_RATE;
}

void ToneRenderer::synthesize(std::size_t frames) {
  for (std::size_t n = 0; n < frames; ++n) {
    const std::size_t index = static_cast<std::size_t>(written_) & RING_MASK;
    if (frequency_ == 0) {
      gain_[index] = 0;
    } else {
      const double fade_in = (static_cast<double>(sounding_samples_) + 0.5) / RAMP_FRAMES;
      gain_[index] = static_cast<float>(std::min(1.0, fade_in));
      ++sounding_samples_;
      wave_[index] += level_;
      // The wave falls at each half period and rises at each whole one: find the edges between
      // this sample and the next.
      const double start = phase_;
      const double end = phase_ + phase_step_;
      for (double edge = (std::floor(start * 2) + 1) / 2; edge <= end; edge += 0.5) {
        add_step((edge - start) / phase_step_, -2 * level_);
        level_ = -level_;
      }
      phase_ = end - std::floor(end);
    }
    ++written_;
  }
}

void ToneRenderer::generate(TonePlayer& player, std::size_t frames) {
  while (frames > 0) {
    follow_player(player);
    const std::uint64_t to_tick =
        (UNITS_PER_TICK - units_since_tick_ + UNITS_PER_SAMPLE - 1) / UNITS_PER_SAMPLE;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(to_tick, frames));
    synthesize(count);
    frames -= count;
    units_since_tick_ += count * UNITS_PER_SAMPLE;
    if (units_since_tick_ >= UNITS_PER_TICK) {
      units_since_tick_ -= UNITS_PER_TICK;
      player.advance(1);
    }
  }
}

void ToneRenderer::generate_tick(TonePlayer& player) {
  follow_player(player);
  const std::uint64_t count =
      (UNITS_PER_TICK - units_since_tick_ + UNITS_PER_SAMPLE - 1) / UNITS_PER_SAMPLE;
  synthesize(static_cast<std::size_t>(count));
  units_since_tick_ += count * UNITS_PER_SAMPLE - UNITS_PER_TICK;
  player.advance(1);
}

std::int16_t ToneRenderer::take_sample() {
  assert(read_ < written_ && "the renderer hands out only what it has synthesized");
  const std::size_t index = static_cast<std::size_t>(read_) & RING_MASK;
  const double value = static_cast<double>(wave_[index]) * gain_[index] * amplitude();
  wave_[index] = 0;
  gain_[index] = 0;
  ++read_;
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

void ToneRenderer::render(TonePlayer& player, std::int16_t* out, std::size_t frames) {
  while (frames > 0) {
    const std::size_t chunk = std::min(frames, MAX_CHUNK);
    generate(player, chunk + LOOKAHEAD_FRAMES - pending());
    for (std::size_t n = 0; n < chunk; ++n) *out++ = take_sample();
    frames -= chunk;
  }
}

void ToneRenderer::render_ticks(TonePlayer& player, std::uint32_t ticks,
                                std::vector<std::int16_t>& out) {
  for (std::uint32_t t = 0; t < ticks; ++t) {
    generate_tick(player);
    while (pending() > LOOKAHEAD_FRAMES) out.push_back(take_sample());
  }
}

void ToneRenderer::finish(std::vector<std::int16_t>& out) {
  while (pending() > 0) out.push_back(take_sample());
}

}  // namespace toly
