// The character and number reader shared by the drawing-command and tune-command languages.
// Blanks are skipped everywhere, lower case reads as upper case (codes 96 and up lose 32), and a
// number is an optional run of signs and up to four digits (five only at the very end of the
// string), accumulated as a 16-bit value.
#pragma once

#include <cstdint>
#include <string_view>

namespace toly {

class CommandReader {
 public:
  static constexpr int END = -1;

  explicit CommandReader(std::string_view text) : text_(text) {}

  // The next non-blank character, upper-cased, or END. Does not consume it.
  int peek();
  // Consumes and returns the next non-blank character (upper-cased), or END.
  int next();
  bool at_end() { return peek() == END; }

  // True when the next non-blank character is a letter A..Z (after upper-casing).
  bool letter_follows();
  // True when the next non-blank character can start a number: a sign or a digit.
  bool number_follows();
  // True when the next non-blank character is "+" or "-" (a relative "M" coordinate).
  bool sign_follows();

  // Reads a number; stops the program with "Illegal function call" when none is there or it has
  // too many digits. A ";" right after the digits is consumed.
  int16_t read_number();

  // The position of the next unread character (for tests and diagnostics).
  std::size_t position() const { return position_; }

 private:
  void skip_blanks();

  std::string_view text_;
  std::size_t position_ = 0;
};

// Upper-cases one command character the way both languages do: codes 96 and above lose 32.
constexpr int command_character(unsigned char raw) {
  return raw >= 96 ? raw - 32 : raw;
}

}  // namespace toly
