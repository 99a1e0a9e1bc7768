// Reads back a WAV file the game wrote: mono, 16-bit PCM, with its sizes filled in or, when it
// was written into a pipe, with the sizes of a stream of unknown length (the samples then run to
// the end of the file). Also the bare samples SDL's disk audio driver writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace toly {

// False when the file is not such a WAV file or is shorter than its header says.
inline bool read_wav(const std::string& path, std::vector<std::int16_t>& samples,
                     std::uint32_t& sample_rate) {
  constexpr std::size_t HEADER_BYTES = 44;
  constexpr std::uint32_t UNKNOWN_SIZE = 0xFFFFFFFF;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  const auto u16 = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
  };
  const auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < HEADER_BYTES) return false;
  if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0 ||
      std::memcmp(bytes.data() + 12, "fmt ", 4) != 0 ||
      std::memcmp(bytes.data() + 36, "data", 4) != 0) {
    return false;
  }
  if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16) return false;
  sample_rate = u32(24);
  const std::uint32_t stated = u32(40);
  const std::size_t data_bytes =
      stated == UNKNOWN_SIZE ? bytes.size() - HEADER_BYTES : static_cast<std::size_t>(stated);
  if (bytes.size() - HEADER_BYTES < data_bytes) return false;
  samples.resize(data_bytes / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(u16(HEADER_BYTES + 2 * i));
  }
  return true;
}

// The samples of a headerless stream of 16-bit little-endian PCM, as SDL's disk audio driver
// writes it; an odd last byte is left out.
inline std::vector<std::int16_t> raw_samples(const std::vector<unsigned char>& bytes) {
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return samples;
}

}  // namespace toly
