// Writes what the speaker played as a WAV file: mono, 16-bit, 48 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toly {

// False when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples,
               std::uint32_t sample_rate = 48000);

// Reads a file written by write_wav back (for checks); false when it is not one.
bool read_wav(const std::string& path, std::vector<std::int16_t>& samples,
              std::uint32_t& sample_rate);

}  // namespace toly
