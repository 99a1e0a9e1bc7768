// Writes what the speaker played as a WAV file: mono, 16-bit, 48 kHz.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace toly {

// A WAV file written as its samples are made: the header first, the samples as they come, and
// the sizes filled in when it is closed. Every write is checked.
class WavWriter {
 public:
  // The RIFF sizes are 32-bit: the file cannot grow past 4 GB, about 12 h 25 min at 48 kHz.
  static constexpr std::uint64_t MAX_SAMPLES = (0xFFFFFFFFull - 36) / 2;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // False when the file cannot be created.
  bool open(const std::string& path, std::uint32_t sample_rate = 48000);
  // Writes into a stream the caller opened and closes: close() fills in the sizes and flushes it,
  // and leaves it open.
  bool open(std::FILE* stream, std::uint32_t sample_rate = 48000);
  // False when the samples could not be written or would pass MAX_SAMPLES (nothing is written).
  bool write(const std::int16_t* samples, std::size_t count);
  // Fills in the sizes and closes the file; false when any write or the close failed. A file
  // that cannot seek (a pipe) keeps the sizes of an unknown length.
  bool close();
  std::uint64_t samples_written() const { return samples_; }

 private:
  bool start(std::uint32_t sample_rate);

  std::FILE* file_ = nullptr;
  bool owned_ = true;  // opened here, and closed here
  std::uint64_t samples_ = 0;
  std::uint32_t sample_rate_ = 48000;
  bool failed_ = false;
};

// False when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples,
               std::uint32_t sample_rate = 48000);

}  // namespace toly
