/*
 * Reads a command string one character at a time: the tests and reads go through peek, which moves
 * past blanks and leaves the character itself for next to consume, so blanks may stand even
 * between a number's digits.
 */
#include "media/command_reader.hpp"

#include "media/errors.hpp"

namespace toly {

void CommandReader::skip_blanks() {
  while (position_ < text_.size() && text_[position_] == ' ') ++position_;
}

int CommandReader::peek() {
  skip_blanks();
  if (position_ >= text_.size()) return END;
  return command_character(static_cast<unsigned char>(text_[position_]));
}

int CommandReader::next() {
  const int character = peek();
  if (character != END) ++position_;
  return character;
}

bool CommandReader::letter_follows() {
  const int character = peek();
  return character >= 'A' && character <= 'Z';
}

bool CommandReader::number_follows() {
  const int character = peek();
  return character == '+' || character == '-' || (character >= '0' && character <= '9');
}

bool CommandReader::sign_follows() {
  const int character = peek();
  return character == '+' || character == '-';
}

int16_t CommandReader::read_number() {
  // Each minus flips the sign, so "--5" reads as 5 and "-+5" as -5.
  bool negative = false;
  for (int character = peek(); character == '+' || character == '-'; character = peek()) {
    if (character == '-') negative = !negative;
    next();
  }
  uint16_t value = 0;
  int digits = 0;
  for (int character = peek(); character >= '0' && character <= '9'; character = peek()) {
    if (digits == 5) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
    // The cast keeps the value modulo 65536, so at the end of the string "40000" gives -25536 and
    // "65535" gives -1.
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(character - '0'));
    ++digits;
    next();
  }
  if (digits == 0) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
  // A fifth digit is only accepted as the last character of the string.
  if (digits == 5 && !at_end()) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
  // Comes after the end check, so five digits followed by ";" stop the program.
  if (peek() == ';') next();
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

}  // namespace toly
