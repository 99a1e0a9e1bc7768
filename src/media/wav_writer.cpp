/*
 * Streams 16-bit mono samples into a WAV file whose length is not known at the start. Opening
 * writes a header with placeholder sizes, each write appends samples and counts them, and closing
 * builds the header again from that count and lays it over the first where the stream can seek. A
 * failed write sets a flag that makes later writes refuse and the close report false.
 */
#include "media/wav_writer.hpp"

namespace toly {

namespace {

constexpr std::uint32_t HEADER_BYTES = 44;

// Low byte first, whatever the machine's own byte order: 0x1234 goes out as 34 12. Bits above the
// sixteenth are dropped.
void put_u16(std::vector<unsigned char>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put_u32(std::vector<unsigned char>& bytes, std::uint32_t value) {
  put_u16(bytes, value & 0xFFFF);
  put_u16(bytes, value >> 16);
}

void put_tag(std::vector<unsigned char>& bytes, const char* tag) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

// The sizes of a WAV file whose length is not known yet.
constexpr std::uint32_t UNKNOWN_SIZE = 0xFFFFFFFF;

std::vector<unsigned char> header(std::uint32_t sample_rate, std::uint32_t data_bytes) {
  std::vector<unsigned char> bytes;
  bytes.reserve(HEADER_BYTES);
  put_tag(bytes, "RIFF");
  // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 header bytes count with the
  // data: 100 samples give 200 + 36 = 236. The unknown size is passed through as it is, since
  // adding 36 would wrap it to 35.
  put_u32(bytes, data_bytes == UNKNOWN_SIZE ? UNKNOWN_SIZE : 36 + data_bytes);
  put_tag(bytes, "WAVE");
  put_tag(bytes, "fmt ");
  put_u32(bytes, 16);               // format chunk size
  put_u16(bytes, 1);                // PCM
  put_u16(bytes, 1);                // mono
  put_u32(bytes, sample_rate);      // frames per second
  put_u32(bytes, sample_rate * 2);  // bytes per second
  put_u16(bytes, 2);                // bytes per frame
  put_u16(bytes, 16);               // bits per sample
  put_tag(bytes, "data");
  put_u32(bytes, data_bytes);
  return bytes;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_ && owned_) std::fclose(file_);
}

bool WavWriter::open(const std::string& path, std::uint32_t sample_rate) {
  file_ = std::fopen(path.c_str(), "wb");
  owned_ = true;
  if (!file_) return false;
  return start(sample_rate);
}

bool WavWriter::open(std::FILE* stream, std::uint32_t sample_rate) {
  file_ = stream;
  owned_ = false;
  if (!file_) return false;
  return start(sample_rate);
}

bool WavWriter::start(std::uint32_t sample_rate) {
  const std::vector<unsigned char> bytes = header(sample_rate, UNKNOWN_SIZE);
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
  sample_rate_ = sample_rate;
  return !failed_;
}

bool WavWriter::write(const std::int16_t* samples, std::size_t count) {
  // Subtracting from the limit, not adding to the count, keeps a huge count from wrapping past the
  // check.
  if (!file_ || failed_ || count > MAX_SAMPLES - samples_) return false;
  if (count == 0) return true;  // a recording of no time at all
  std::vector<unsigned char> bytes;
  bytes.reserve(count * 2);
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is written FE FF.
  for (std::size_t i = 0; i < count; ++i) put_u16(bytes, static_cast<std::uint16_t>(samples[i]));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  samples_ += count;
  return !failed_;
}

bool WavWriter::close() {
  if (!file_) return false;
  // The check in write() keeps twice the samples, plus 36, within 32 bits, so the cast loses
  // nothing.
  const std::vector<unsigned char> bytes =
      header(sample_rate_, static_cast<std::uint32_t>(samples_ * 2));
  if (std::fflush(file_) != 0) failed_ = true;
  // A pipe cannot go back to the header; a file can, and gets its sizes.
  if (!failed_ && std::fseek(file_, 0, SEEK_SET) == 0) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  }
  if (owned_ && std::fclose(file_) != 0) failed_ = true;
  // The new header may still sit in the buffer of a stream that stays open; for an owned file
  // fclose flushes it.
  if (!owned_ && std::fflush(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool write_wav(const std::string& path, const std::vector<std::int16_t>& samples,
               std::uint32_t sample_rate) {
  WavWriter wav;
  if (!wav.open(path, sample_rate)) return false;
  const bool written = wav.write(samples.data(), samples.size());
  // close() stands first so that it runs even when the write failed.
  return wav.close() && written;
}

}  // namespace toly
