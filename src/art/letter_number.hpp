// Pictures and glyphs are chosen by a LetterNumber held as a real, as every value of the game is.
#pragma once

#include <cstddef>
#include <optional>

namespace toly {

// The table index (0 for A up to 25 for Z) of a whole number from 1 to 26; none for any other
// value, for which nothing is drawn.
constexpr std::optional<std::size_t> letter_index(double letter) {
  if (!(letter >= 1 && letter <= 26)) return std::nullopt;
  const auto whole = static_cast<std::size_t>(letter);
  if (static_cast<double>(whole) != letter) return std::nullopt;
  return whole - 1;
}

static_assert(letter_index(1) == 0 && letter_index(26) == 25);
static_assert(!letter_index(0) && !letter_index(27) && !letter_index(1.5) && !letter_index(-3));

}  // namespace toly
