// The clock, the random generator and the conversions between the game's reals and integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toly {

struct Machine;

// The random state: 24 bits, 327680 at start.
struct RandomState {
  std::uint32_t x = 327680;
};

float random_unit(RandomState& state);
void reseed_random(RandomState& state, double value);
float seconds_since_midnight(Machine& machine);
// Seconds since midnight as a single-precision real, from hundredths of a second.
float seconds_from_hundredths(std::uint32_t hundredths);

int truncate_to_integer(double value);
// Nearest integer, ties to even, as a 16-bit value ("Overflow" beyond it).
std::int16_t round_to_integer(double value);
int first_character_code(std::string_view text);
std::string character_from_code(int code);

}  // namespace toly
