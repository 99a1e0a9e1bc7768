#include "media/keyboard.hpp"

#include <algorithm>

#include "media/errors.hpp"
#include "media/machine.hpp"

namespace toly {

bool KeyBuffer::push_input(const Input& input) {
  if (count_ == CAPACITY) return false;
  entries_[(head_ + count_) % CAPACITY] = input;
  ++count_;
  return true;
}

bool KeyBuffer::push(KeyPress key) {
  return push_input(Input{Input::Kind::KEY, key, {}});
}

bool KeyBuffer::push(Tap tap) {
  return taps_taken_ && push_input(Input{Input::Kind::TAP, {}, tap});
}

bool KeyBuffer::push_hear_again() {
  return taps_taken_ && push_input(Input{Input::Kind::HEAR_AGAIN, {}, {}});
}

std::optional<Input> KeyBuffer::pop_input() {
  if (count_ == 0) return std::nullopt;
  const Input input = entries_[head_];
  head_ = (head_ + 1) % CAPACITY;
  --count_;
  return input;
}

std::optional<KeyPress> KeyBuffer::pop() {
  while (const std::optional<Input> input = pop_input()) {
    if (input->kind == Input::Kind::KEY) return input->key;
  }
  return std::nullopt;
}

namespace {

// The key text of a key press from the buffer.
std::string key_text(Machine& machine, KeyPress key) {
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  const int function_key = key.scan_code - scan::F1 + 1;
  if (function_key >= 1 && function_key <= SOFT_KEY_COUNT) {
    const std::string& text =
        machine.screen.soft_key_text[static_cast<std::size_t>(function_key - 1)];
    if (!text.empty()) {
      machine.keyboard.soft_key_pending = text.substr(1);
      return text.substr(0, 1);
    }
  }
  return std::string{'\0', static_cast<char>(key.scan_code)};
}

}  // namespace

KeyOrTap read_key_or_tap(Machine& machine) {
  Keyboard& keyboard = machine.keyboard;
  // A function key's soft-key text comes first, one character per call.
  if (!keyboard.soft_key_pending.empty()) {
    std::string key(1, keyboard.soft_key_pending.front());
    keyboard.soft_key_pending.erase(0, 1);
    return KeyOrTap{key, std::nullopt};
  }
  machine.platform->poll();
  if (keyboard.buffer.empty()) {
    // Nothing typed: let the platform sleep until the next event or frame instead of spinning.
    // A key that comes during the sleep is read by the next call, as it would be on a machine
    // that polls without sleeping: the caller's loop finishes its pass first (the menu then
    // knows the item under its cursor before an Enter pressed on it is read).
    machine.platform->wait_for_key();
    return {};
  }
  const std::optional<Input> input = keyboard.buffer.pop_input();
  if (!input) return {};
  if (input->kind == Input::Kind::TAP) return KeyOrTap{"", input->tap};
  if (input->kind == Input::Kind::HEAR_AGAIN) return KeyOrTap{"", std::nullopt, true};
  return KeyOrTap{key_text(machine, input->key), std::nullopt};
}

std::string read_key(Machine& machine) {
  // A tap (or a request to hear again) read here is passed over as if nothing had been waiting.
  return read_key_or_tap(machine).key;
}

KeyOrTap wait_key_or_tap(Machine& machine) {
  for (;;) {
    KeyOrTap input = read_key_or_tap(machine);
    if (!input.none()) return input;
  }
}

std::string wait_key(Machine& machine) {
  for (;;) {
    std::string key = read_key(machine);
    if (!key.empty()) return key;
  }
}

void set_key_trap(Machine& machine, int trap_number, KeyTrapState state) {
  if (trap_number < 1 || trap_number > KEY_TRAP_COUNT) {
    stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
  }
  machine.keyboard.traps[static_cast<std::size_t>(trap_number - 1)] = state;
}

std::optional<std::string> line_value(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\n')) ++at;
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos) return std::string(line.substr(at + 1));
    std::size_t rest = close + 1;
    while (rest < line.size() && line[rest] == ' ') ++rest;
    if (rest != line.size()) return std::nullopt;
    return std::string(line.substr(at + 1, close - at - 1));
  }
  const std::size_t comma = line.find(',', at);
  if (comma != std::string_view::npos) return std::nullopt;
  std::string value(line.substr(at));
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

namespace {

// The text cell `offset` characters after `start`, wrapping at the row's end.
TextCursor cell_after(const Screen& screen, TextCursor start, std::size_t offset) {
  const int columns = screen.text_columns();
  const int index = (start.column - 1) + static_cast<int>(offset);
  return TextCursor{start.row + index / columns, index % columns + 1};
}

// One typed line being edited in place on the screen, starting at `start`.
class LineEditor {
 public:
  LineEditor(Machine& machine) : machine_(machine), start_(machine.screen.cursor) {
    // The line may fill the text window up to its last cell, never scroll it.
    const int columns = machine.screen.text_columns();
    const int cells = (TEXT_WINDOW_ROWS - start_.row) * columns + (columns - start_.column + 1);
    limit_ = static_cast<std::size_t>(std::clamp(cells - 1, 0, 255));
  }

  std::string edit() {
    machine_.keyboard.line_input_active = true;
    show_cursor();
    for (;;) {
      const std::string key = wait_key(machine_);
      if (key.size() == 2) {
        extended(static_cast<unsigned char>(key[1]));
        continue;
      }
      const auto character = static_cast<unsigned char>(key[0]);
      if (character == ENTER_KEY) break;
      typed(character);
    }
    machine_.keyboard.line_input_active = false;
    machine_.screen.cursor = cell_after(machine_.screen, start_, line_.size());
    if (machine_.screen.cursor.row > TEXT_WINDOW_ROWS)
      machine_.screen.cursor = {TEXT_WINDOW_ROWS, 1};
    print_text(machine_.screen, "", true);
    return line_;
  }

 private:
  void typed(unsigned char character) {
    switch (character) {
      case BACKSPACE_KEY:
        if (position_ > 0) {
          line_.erase(--position_, 1);
          redraw(1);
        }
        return;
      case TAB_KEY: {  // blanks up to the next column that is a multiple of 8
        do {
          if (!put(' ')) break;
        } while ((cell_after(machine_.screen, start_, position_).column - 1) % 8 != 0);
        redraw(0);
        return;
      }
      case ESCAPE_KEY: {  // the line starts over
        const std::size_t old_length = line_.size();
        line_.clear();
        position_ = 0;
        redraw(old_length);
        return;
      }
      default:
        if (character < SPACE_KEY) return;  // the other control characters
        if (put(static_cast<char>(character))) redraw(0);
    }
  }

  bool put(char character) {
    if (insert_ || position_ == line_.size()) {
      if (line_.size() >= limit_) return false;
      line_.insert(position_, 1, character);
    } else {
      line_[position_] = character;
    }
    ++position_;
    return true;
  }

  void extended(unsigned char scan_code) {
    switch (scan_code) {
      case scan::LEFT:
        if (position_ > 0) --position_;
        break;
      case scan::RIGHT:
        if (position_ < line_.size()) ++position_;
        break;
      case scan::HOME:
        position_ = 0;
        break;
      case scan::END:
        position_ = line_.size();
        break;
      case scan::INSERT:
        insert_ = !insert_;
        break;
      case scan::DELETE:
        if (position_ < line_.size()) {
          line_.erase(position_, 1);
          redraw(1);
        }
        break;
      default:
        break;
    }
    show_cursor();
  }

  // Shows the line again from its start; `erased` cells after its end are blanked.
  void redraw(std::size_t erased) {
    Screen& screen = machine_.screen;
    screen.cursor = start_;
    print_text(screen, line_ + std::string(erased, ' '), false);
    show_cursor();
  }

  void show_cursor() {
    machine_.keyboard.line_cursor = cell_after(machine_.screen, start_, position_);
    machine_.screen.touch();
  }

  Machine& machine_;
  TextCursor start_;
  std::string line_;
  std::size_t position_ = 0;
  std::size_t limit_ = 0;
  bool insert_ = false;
};

}  // namespace

std::string read_line(Machine& machine, std::string_view prompt) {
  for (;;) {
    print_text(machine.screen, prompt, false);
    print_text(machine.screen, "? ", false);
    const std::string line = LineEditor(machine).edit();
    if (std::optional<std::string> value = line_value(line)) return *value;
    print_text(machine.screen, "Redo from start", true);
  }
}

}  // namespace toly
