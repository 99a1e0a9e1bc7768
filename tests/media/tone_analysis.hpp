// Measuring rendered sound: where each note sounds and at what frequency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toly::testing {

constexpr double SAMPLES_PER_TICK = 48000.0 * 2048.0 / 1193180.0;

struct Sounding {
  std::size_t first;  // first non-zero sample
  std::size_t end;    // one past the last non-zero sample
};

// Runs of sound separated by exact silence of at least a tick (a single zero sample inside a note
// is the wave crossing zero).
inline std::vector<Sounding> find_soundings(const std::vector<std::int16_t>& samples) {
  std::vector<Sounding> soundings;
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && samples[i] == 0) ++i;
    if (i == samples.size()) break;
    Sounding s{i, i};
    std::size_t last = i;
    while (i < samples.size()) {
      if (samples[i] != 0) {
        last = i;
      } else if (i - last > 40) {
        break;
      }
      ++i;
    }
    s.end = last + 1;
    soundings.push_back(s);
  }
  return soundings;
}

// The wave's frequency from its rising zero crossings, between `first` and `end`.
inline double measured_frequency(const std::vector<std::int16_t>& samples, std::size_t first,
                                 std::size_t end) {
  double first_crossing = -1;
  double last_crossing = -1;
  int crossings = 0;
  for (std::size_t n = first + 1; n < end; ++n) {
    if (samples[n - 1] < 0 && samples[n] >= 0) {
      const double fraction =
          static_cast<double>(-samples[n - 1]) / (samples[n] - static_cast<double>(samples[n - 1]));
      const double at = static_cast<double>(n - 1) + fraction;
      if (first_crossing < 0) first_crossing = at;
      last_crossing = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * 48000.0 / (last_crossing - first_crossing);
}

}  // namespace toly::testing
