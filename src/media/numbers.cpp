/*
 * Turns clock readings, random state and real numbers into the values the game works with. The
 * caller owns the RandomState, and both random functions change it in place, so the sequence
 * depends on the order of calls. Values out of range go to stop_with_error, and the code after
 * each check counts on that call not returning.
 */
#include "media/numbers.hpp"

#include <cmath>
#include <cstring>

#include "media/errors.hpp"
#include "media/machine.hpp"

namespace toly {

float random_unit(RandomState& state) {
  constexpr std::uint64_t MULTIPLIER = 0x43FD43FD;
  constexpr std::uint64_t INCREMENT = 0xC39EC3;
  // From the starting 327680 this step gives 11837123, returned as about 0.7055. 24 bits fit a
  // float exactly, so the result stays below 1.
  state.x = static_cast<std::uint32_t>((state.x * MULTIPLIER + INCREMENT) & 0xFFFFFF);
  return static_cast<float>(state.x) / 16777216.0f;
}

void reseed_random(RandomState& state, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto word4 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  const auto word6 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
  // The old low byte survives, so the same value can lead to different sequences.
  state.x = (state.x & 0xFF) | ((word4 ^ word6) << 8);
}

float seconds_from_hundredths(std::uint32_t hundredths) {
  const float whole = static_cast<float>(hundredths / 100);
  const float fraction = static_cast<float>(hundredths % 100) / 100.0f;
  return whole + fraction;
}

float seconds_since_midnight(Machine& machine) {
  return seconds_from_hundredths(machine.platform->hundredths_since_midnight());
}

int truncate_to_integer(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0) {
    stop_with_error(ErrorCode::OVERFLOW_ERROR);
  }
  return static_cast<int>(std::trunc(value));
}

std::int16_t round_to_integer(double value) {
  // Rounding comes before the range test, so 32767.4 passes as 32767 while 32767.5 is an overflow.
  const double rounded = std::nearbyint(value);
  if (!std::isfinite(rounded) || rounded < -32768.0 || rounded > 32767.0) {
    stop_with_error(ErrorCode::OVERFLOW_ERROR);
  }
  return static_cast<std::int16_t>(rounded);
}

int first_character_code(std::string_view text) {
  if (text.empty()) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
  return static_cast<unsigned char>(text.front());
}

std::string character_from_code(int code) {
  if (code < 0 || code > 255) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
  return std::string(1, static_cast<char>(code));
}

}  // namespace toly
