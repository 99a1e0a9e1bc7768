/*
 * Runs a drawing script on the screen's pen, one command at a time, until the reader reaches the
 * end. Direction letters and a relative "M" pass through scaling, rotation and the finishing step,
 * while an absolute "M" goes straight to the last. Pen, colour, scale and angle live in the Screen
 * and so carry over to the next script, but a pending "B" or "N" is lost when the run ends. A bad
 * command stops the run by exception, and nothing here undoes the commands before it.
 */
#include "media/draw_script.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/command_reader.hpp"
#include "media/errors.hpp"
#include "media/primitives.hpp"

namespace toly {
namespace {

void require(bool condition) {
  if (!condition) stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
}

// Keeps the low 16 bits as a signed value, so 32768 becomes -32768.
int16_t wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// A colour number as the language takes it: its low 8 bits, above 15 counting as 15.
int colour_number(int16_t value) {
  // For example, 256 gives 0, while 17 and -1 (255 after the mask) give 15.
  return std::min(value & 0xFF, 15);
}

class DrawRun {
 public:
  DrawRun(Screen& screen, std::string_view script) : screen_(screen), reader_(script) {}

  void run() {
    require(screen_.mode == ScreenMode::GRAPHICS_320X200);
    for (int command = reader_.next(); command != CommandReader::END; command = reader_.next()) {
      execute(command);
    }
    screen_.touch();
  }

 private:
  int16_t optional_number() {
    const int next = reader_.peek();
    // A bare "U" or "U;" moves one step; anything else must be a number, or read_number stops the
    // program.
    if (next == CommandReader::END || reader_.letter_follows() || next == ';') return 1;
    return reader_.read_number();
  }

  void expect_comma() { require(reader_.next() == ','); }

  void execute(int command) {
    switch (command) {
      case ';':
        return;  // a separator between commands
      case 'U':
        return relative_move(0, -optional_number());
      case 'D':
        return relative_move(0, optional_number());
      case 'L':
        return relative_move(-optional_number(), 0);
      case 'R':
        return relative_move(optional_number(), 0);
      case 'E': {
        const int n = optional_number();
        return relative_move(n, -n);
      }
      case 'F': {
        const int n = optional_number();
        return relative_move(n, n);
      }
      case 'G': {
        const int n = optional_number();
        return relative_move(-n, n);
      }
      case 'H': {
        const int n = optional_number();
        return relative_move(-n, -n);
      }
      case 'M':
        return move_command();
      case 'B':
        move_only_ = true;
        return;
      case 'N':
        return_after_ = true;
        return;
      case 'C':
        screen_.drawing_colour = colour_number(reader_.read_number());
        return;
      case 'S': {
        const int scale = reader_.read_number();
        require(scale >= 1 && scale <= 255);
        screen_.draw_state.scale = scale;
        return;
      }
      case 'P': {
        const int16_t fill = reader_.read_number();
        expect_comma();
        const int16_t border = reader_.read_number();
        flood_fill(screen_, {screen_.pen.x, screen_.pen.y}, colour_number(fill),
                   colour_number(border));
        return;
      }
      case 'A': {
        const int quarter = reader_.read_number();
        require(quarter >= 0 && quarter <= 3);
        screen_.draw_state.angle = 90 * quarter;
        return;
      }
      case 'T': {
        require(reader_.next() == 'A');
        int angle = reader_.read_number();
        require(angle >= -360 && angle <= 360);
        // -90 is stored as 270; 360 stays 360, which leaves a move unturned.
        if (angle < 0) angle += 360;
        screen_.draw_state.angle = angle;
        return;
      }
      default:
        stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
    }
  }

  void move_command() {
    // Asked before x is read, because read_number consumes the sign. Only x decides: "M+5,3" is
    // relative, "M5,-3" absolute.
    const bool relative = reader_.sign_follows();
    const int16_t x = reader_.read_number();
    expect_comma();
    const int16_t y = reader_.read_number();
    if (relative) {
      relative_move(x, y);
    } else {
      finish_move(x, y);
    }
  }

  void relative_move(int dx, int dy) {
    dx = wrap16(dx);
    dy = wrap16(dy);
    const int scale = screen_.draw_state.scale;
    if (scale != 0) {
      // A scale of 4 is full size: at 8 a distance of 10 becomes 80 / 4 = 20. The product wraps
      // before the division, which drops any fraction, so 10000 at 8 gives 3616.
      dx = wrap16(dx * scale) / 4;
      dy = wrap16(dy * scale) / 4;
    }
    if (screen_.draw_state.angle != 0) rotate(dx, dy);
    finish_move(wrap16(screen_.pen.x + dx), wrap16(screen_.pen.y + dy));
  }

  // Turns a displacement counter-clockwise on the screen by the angle that "A" or "TA" set.
  void rotate(int& dx, int& dy) const {
    // At 90 degrees an upward (0, -10) becomes (-10, 0), a move to the left.
    const double radians = screen_.draw_state.angle * std::numbers::pi / 180.0;
    const double x = dx * std::cos(radians) + dy * std::sin(radians);
    const double y = -dx * std::sin(radians) + dy * std::cos(radians);
    dx = wrap16(static_cast<int>(std::clamp(std::nearbyint(x), -32768.0, 32767.0)));
    dy = wrap16(static_cast<int>(std::clamp(std::nearbyint(y), -32768.0, 32767.0)));
  }

  void finish_move(int16_t x, int16_t y) {
    if (!move_only_) {
      draw_line_pixels(screen_, {screen_.pen.x, screen_.pen.y}, {x, y}, screen_.drawing_colour);
    }
    if (!return_after_) screen_.pen = Pen{x, y};
    // Both prefixes end with the move they apply to, but outlast commands such as "C" in between.
    // With both set, nothing is drawn and the pen stays.
    move_only_ = false;
    return_after_ = false;
  }

  Screen& screen_;
  CommandReader reader_;
  bool move_only_ = false;
  bool return_after_ = false;
};

}  // namespace

void run_draw_script(Screen& screen, std::string_view script) {
  DrawRun(screen, script).run();
}

}  // namespace toly
