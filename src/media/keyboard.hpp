// The keyboard services: the type-ahead buffer that the platform fills, read_key, the prompted
// line input of the quit question, and the key-trap switches. Taps on the picture wait in the
// same buffer as the keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "media/screen.hpp"

namespace toly {

struct Machine;

// One key press as the platform delivers it: an ordinary character, or character 0 with the
// key's scan code for an extended key.
struct KeyPress {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;
  static KeyPress ordinary(std::uint8_t character) { return KeyPress{character, 0}; }
  static KeyPress extended(std::uint8_t scan_code) { return KeyPress{0, scan_code}; }
  bool operator==(const KeyPress&) const = default;
};

// A tap or a click on the picture, in the graphics screen's pixels whatever the mode shows: x 0 to
// 319 from the left, y 0 to 199 from the top. The display maps its own position to these; which
// item lies there only the screen that drew it knows.
struct Tap {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const Tap&) const = default;
};

// One entry of the type-ahead buffer: a key press, a tap, or a request to hear the screen's
// question again (the page's button; a tap with no other meaning asks the same). Taps take their
// turn among the keys, so that what a child does while the game is busy (a foreground tune) is
// acted on afterwards in the order it was done, and a tap takes one of the buffer's places as a
// key does.
struct Input {
  enum class Kind : std::uint8_t { KEY, TAP, HEAR_AGAIN };
  Kind kind = Kind::KEY;
  KeyPress key;
  Tap tap;
  bool operator==(const Input&) const = default;
};

// The character codes of the keys that the game and its line input act on, wherever a key is
// read, named or delivered.
constexpr int BACKSPACE_KEY = 8;
constexpr int TAB_KEY = 9;
constexpr int ENTER_KEY = 13;
constexpr int ESCAPE_KEY = 27;
constexpr int SPACE_KEY = 32;

// Scan codes of the extended keys the game can receive.
namespace scan {
constexpr std::uint8_t F1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t HOME = 71;
constexpr std::uint8_t UP = 72;
constexpr std::uint8_t PAGE_UP = 73;
constexpr std::uint8_t LEFT = 75;
constexpr std::uint8_t RIGHT = 77;
constexpr std::uint8_t END = 79;
constexpr std::uint8_t DOWN = 80;
constexpr std::uint8_t PAGE_DOWN = 81;
constexpr std::uint8_t INSERT = 82;
constexpr std::uint8_t DELETE = 83;
}  // namespace scan

// First in, first out, bounded like the classic PC's: keys beyond its room are dropped. A tap is
// aimed at what is on the screen when the finger lands: one made while the screen shows nothing to
// tap (the title, the jet's flight) is dropped at once instead of waiting for the next screen.
class KeyBuffer {
 public:
  static constexpr std::size_t CAPACITY = 15;
  bool push(KeyPress key);  // false when the key was dropped
  bool push(Tap tap);       // false when the tap was dropped
  bool push_hear_again();   // false when the request was dropped, as a tap would be
  // Whether the screen shown takes taps (and requests to hear it again); each screen says so as
  // it is drawn. They are taken until a screen says otherwise.
  void take_taps(bool taken) { taps_taken_ = taken; }
  bool taps_taken() const { return taps_taken_; }
  // The next key press; the taps before it are dropped, for a reader that has no use for them.
  std::optional<KeyPress> pop();
  // The next entry, key or tap.
  std::optional<Input> pop_input();
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  bool push_input(const Input& input);
  std::array<Input, CAPACITY> entries_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool taps_taken_ = true;
};

enum class KeyTrapState { OFF, ON, STOPPED };
constexpr int KEY_TRAP_COUNT = 14;  // 1..10 F1..F10, 11 up, 12 left, 13 right, 14 down

struct Keyboard {
  KeyBuffer buffer;
  std::string soft_key_pending;  // the rest of a function key's soft-key text
  std::array<KeyTrapState, KEY_TRAP_COUNT> traps{};
  // While read_line runs: where the typed line's cursor stands, for a display to show it.
  bool line_input_active = false;
  TextCursor line_cursor;
};

// The next key text: "" at once when none is waiting, one character for an ordinary key, or
// character 0 followed by the scan code for an extended key. A tap is no key: read_key passes
// over it, so that on a screen with nothing to tap a tap does nothing.
std::string read_key(Machine& machine);
// Polls read_key until a key text is there.
std::string wait_key(Machine& machine);

// What a screen that takes taps reads instead of read_key: the same key text, or, with the key
// text empty, the tap or the request to hear the question again that was next in the buffer.
struct KeyOrTap {
  std::string key;
  std::optional<Tap> tap;
  bool hear_again = false;
  // Nothing came: the buffer was empty.
  bool none() const { return key.empty() && !tap && !hear_again; }
};
KeyOrTap read_key_or_tap(Machine& machine);
// Polls read_key_or_tap until a key text, a tap or a request to hear again is there.
KeyOrTap wait_key_or_tap(Machine& machine);
// Prints prompt and "? ", lets the user type and edit a line, and returns the value read from it.
std::string read_line(Machine& machine, std::string_view prompt);
void set_key_trap(Machine& machine, int trap_number, KeyTrapState state);

// The value that line input takes from a typed line, or nothing when the line must be typed
// again ("Redo from start").
std::optional<std::string> line_value(std::string_view line);

}  // namespace toly
