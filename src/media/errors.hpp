// The game's own stops. A service given an out-of-range value ends the program with one of three
// messages; the entry point catches GameStop, shows the message and exits with status 1.
#pragma once

#include <exception>
#include <string_view>

namespace toly {

enum class ErrorCode { ILLEGAL_FUNCTION_CALL = 5, OVERFLOW_ERROR = 6, OUT_OF_MEMORY = 7 };

std::string_view error_message(ErrorCode code);

class GameStop : public std::exception {
 public:
  explicit GameStop(ErrorCode code) : code_(code) {}
  ErrorCode code() const { return code_; }
  const char* what() const noexcept override;

 private:
  ErrorCode code_;
};

// Ends the program through its one error path (never returns).
[[noreturn]] void stop_with_error(ErrorCode code);

// The normal end of the program (the quit question answered yes, the window closed, a script run
// finished): unwinds the game back to the entry point, which exits with `status`.
struct ProgramEnd {
  int status = 0;
};

}  // namespace toly
