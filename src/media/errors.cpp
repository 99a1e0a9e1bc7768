/*
 * Maps error codes to message texts and throws the exception that carries a code.
 */
#include "media/errors.hpp"

namespace toly {

std::string_view error_message(ErrorCode code) {
  switch (code) {
    case ErrorCode::ILLEGAL_FUNCTION_CALL:
      return "Illegal function call";
    case ErrorCode::OVERFLOW_ERROR:
      return "Overflow";
    case ErrorCode::OUT_OF_MEMORY:
      return "Out of memory";
  }
  return "Illegal function call";
}

const char* GameStop::what() const noexcept {
  // Usable as a C string because error_message returns only null-terminated literals.
  return error_message(code_).data();
}

void stop_with_error(ErrorCode code) {
  throw GameStop(code);
}

}  // namespace toly
