/*
 * Turns the text of a key script into ScriptCommands, either all at once or one at a time during a
 * run. Bytes flow from ScriptBytes through CommandLines, which enforces the size limits, numbers
 * the lines and drops those without a command, to parse_line, which makes one command or throws a
 * ScriptError. open_script_file reads a regular file to its end first, so that errors show early,
 * then rewinds it for a ScriptFile that parses it afresh; other sources end up in a CommandList. A
 * read error looks like the end of the script, so failed() must be asked after the last line.
 */
#include "platform/headless/key_script.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "media/screen.hpp"
#include "platform/common/game_keys.hpp"

namespace toly {
namespace {

[[noreturn]] void bad_line(int line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

// The one definition of white space in a script line.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool is_blank(std::string_view line) {
  for (const char c : line) {
    if (!is_space(c)) return false;
  }
  return true;
}

// The words are views into `text`, so they hold only as long as the caller's line does; parse_line
// copies what it keeps.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_space(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !is_space(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

bool parse_unsigned(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
  // Twelve digits stay far below the 64-bit range, so the sum below cannot overflow before it
  // meets `limit`. Leading zeros count as digits too.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value <= limit;
}

// HH:MM:SS.hh
bool parse_clock(std::string_view text, std::uint32_t& hundredths) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  std::uint32_t parts[4] = {};
  // The fields start at 0, 3, 6 and 9, two digits each. "23:59:59.99" gives ((23 * 60 + 59) * 60 +
  // 59) * 100 + 99 = 8639999, the last hundredth of the day.
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint64_t value = 0;
    if (!parse_unsigned(text.substr(i * 3, 2), 99, value)) return false;
    parts[i] = static_cast<std::uint32_t>(value);
  }
  const auto [hours, minutes, seconds, hundredth] = parts;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  hundredths = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredth;
  return true;
}

// The line without the white space before its first word.
std::string_view trimmed(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && is_space(line[at])) ++at;
  return line.substr(at);
}

// The command without its comment: a "#" at the start or after white space ends it.
std::string_view without_comment(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A "#" inside a word stays: "shot a#b.png" names the file a#b.png, while "shot a.png #b"
    // loses the "#b".
    if (text[at] == '#' && (at == 0 || is_space(text[at - 1]))) return text.substr(0, at);
  }
  return text;
}

// A line that holds no command: blank, or a comment alone.
bool holds_no_command(std::string_view line) {
  return is_blank(without_comment(trimmed(line)));
}

// One branch per command. A new command is a Kind in key_script.hpp, a branch here that reads its
// words, and a case in HeadlessPlatform::execute.
ScriptCommand parse_line(std::string_view line, int number) {
  ScriptCommand command;
  command.line = number;
  const std::string_view text = trimmed(line);
  // This comes before the comment is cut off, since "#" is a key here. The character after the
  // verb is checked so that "typed" falls through to the unknown commands.
  if (text.substr(0, 4) == "type" && (text.size() == 4 || is_space(text[4]))) {
    // Every character after "type " is a key, white space and "#" included.
    if (text.size() > 4 && text[4] != ' ') bad_line(number, "type takes the keys after one blank");
    command.kind = ScriptCommand::Kind::KEYS;
    // "type  a", with two blanks, gives the keys blank and "a"; "type" alone gives a command with
    // no keys.
    const std::string_view keys = text.size() > 5 ? text.substr(5) : std::string_view();
    command.keys.reserve(keys.size());
    for (const char c : keys)
      command.keys.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(c)));
    return command;
  }
  const std::vector<std::string_view> words = words_of(without_comment(text));
  // CommandLines::next skips the lines for which holds_no_command is true, so there is at least
  // one word; front() on an empty list would be undefined.
  const std::string_view verb = words.front();  // the line holds a command
  if (verb == "key") {
    command.kind = ScriptCommand::Kind::KEYS;
    if (words.size() < 2) bad_line(number, "key needs at least one key name");
    command.keys.reserve(words.size() - 1);
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view name = words[i];
      // A single printable character stands for itself; longer words are looked up by name. "key
      // #" gets no key this way, as the "#" has already gone as a comment.
      if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
        command.keys.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(name[0])));
      } else if (const std::optional<KeyPress> named = key_of_script_name(name)) {
        command.keys.push_back(*named);
      } else {
        bad_line(number, "unknown key " + quoted(name));
      }
    }
    return command;
  }
  if (verb == "wait") {
    std::uint64_t ms = 0;
    // The largest wait has exactly the twelve digits parse_unsigned accepts. "wait 1000" becomes
    // (1000 * 1193180 + 1024000) / 2048000 = 583 ticks.
    if (words.size() != 2 || !parse_unsigned(words[1], MAX_WAIT_MILLISECONDS, ms)) {
      bad_line(number, "wait needs a number of milliseconds, at most 100000000000");
    }
    command.kind = ScriptCommand::Kind::WAIT;
    command.ticks = ticks_of_milliseconds(ms);
    return command;
  }
  if (verb == "idle") {
    if (words.size() != 1) bad_line(number, "idle takes no argument");
    command.kind = ScriptCommand::Kind::IDLE;
    return command;
  }
  if (verb == "shot" || verb == "dump") {
    command.kind = verb == "shot" ? ScriptCommand::Kind::SHOT : ScriptCommand::Kind::DUMP;
    if (words.size() < 2 || words.size() > 3) {
      bad_line(number, std::string(verb) + " needs FILE [PAGE]");
    }
    // The path is one word, so it cannot hold white space. It sits behind a pointer to keep
    // ScriptCommand within its asserted size.
    command.path = std::make_unique<std::string>(words[1]);
    // Without a PAGE the field stays empty, which is different from page 0.
    if (words.size() == 3) {
      std::uint64_t page = 0;
      if (!parse_unsigned(words[2], PAGE_COUNT - 1, page))
        bad_line(number, "no such page " + quoted(words[2]));
      command.page = static_cast<std::uint8_t>(page);
    }
    return command;
  }
  if (verb == "clock") {
    command.kind = ScriptCommand::Kind::CLOCK;
    if (words.size() != 2 || !parse_clock(words[1], command.hundredths)) {
      bad_line(number, "clock needs HH:MM:SS.hh");
    }
    return command;
  }
  if (verb == "tap") {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    // Both limits are inclusive, the last column and the last row; a minus sign is no digit, so
    // negative places are refused as well.
    if (words.size() != 3 || !parse_unsigned(words[1], SCREEN_WIDTH - 1, x) ||
        !parse_unsigned(words[2], SCREEN_HEIGHT - 1, y)) {
      bad_line(number, "tap needs X Y, 0 to 319 and 0 to 199");
    }
    command.kind = ScriptCommand::Kind::TAP;
    command.tap = Tap{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return command;
  }
  if (verb == "hear") {
    if (words.size() != 1) bad_line(number, "hear takes no argument");
    command.kind = ScriptCommand::Kind::HEAR;
    return command;
  }
  if (verb == "freeze") {
    command.kind = ScriptCommand::Kind::FREEZE;
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
      bad_line(number, "freeze needs on or off");
    }
    command.on = words[1] == "on";
    return command;
  }
  bad_line(number, "unknown command " + quoted(verb));
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The bytes of a script, from an open file or from a text in memory.
class ScriptBytes {
 public:
  // The stream is borrowed: whoever made it keeps it open while bytes are read and closes it
  // afterwards.
  explicit ScriptBytes(std::FILE* file) : file_(file) {}
  explicit ScriptBytes(std::string_view text) : text_(text) {}

  // The next byte, or EOF at the end (or when the file cannot be read: see failed()).
  int next() {
    // Skips the stream's lock on each byte, which requires that no other thread uses the stream
    // meanwhile.
    if (file_ != nullptr) return getc_unlocked(file_);
    if (at_ == text_.size()) return EOF;
    // Without the cast a 0xFF byte could become -1 where char is signed, and be taken for EOF.
    return static_cast<unsigned char>(text_[at_++]);
  }
  bool failed() const { return file_ != nullptr && std::ferror(file_) != 0; }

 private:
  std::FILE* file_ = nullptr;
  std::string_view text_;
  std::size_t at_ = 0;
};

// The lines of a script that are neither blank nor a comment, with their numbers, read a byte at
// a time so that no line and no script can grow past its limit in memory.
class CommandLines {
 public:
  CommandLines(ScriptBytes bytes, std::string name) : bytes_(bytes), name_(std::move(name)) {}

  // Gives the next line that holds a command. `number` counts the skipped lines too, so it matches
  // what an editor shows.
  bool next(std::string& line, int& number) {
    for (;;) {
      if (!read_line(line)) return false;
      number = number_;
      // Lines may end in CR LF. Were the CR left, "type" would press it as a key. It still counts
      // towards the line limit in read_line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (holds_no_command(line)) continue;
      return true;
    }
  }

  bool failed() const { return bytes_.failed(); }

 private:
  bool read_line(std::string& line) {
    line.clear();
    // The first byte is read before the line is counted, so a line feed at the very end of the
    // script does not open one more, empty line.
    int c = bytes_.next();
    if (c == EOF) return false;
    ++number_;
    for (; c != EOF; c = bytes_.next()) {
      // Line feeds and comments count as well. A script of exactly MAX_SCRIPT_BYTES passes; the
      // next byte throws.
      if (++read_ > MAX_SCRIPT_BYTES) {
        throw ScriptError("cannot read " + name_ + ": a script holds at most " +
                          std::to_string(MAX_SCRIPT_BYTES) + " bytes (8 MiB)");
      }
      if (c == '\n') break;
      // Tested before the byte is stored: a line of 4096 bytes passes, and byte 4097 throws unless
      // it is the line feed.
      if (line.size() == MAX_LINE_BYTES) {
        bad_line(number_, "longer than the limit of " + std::to_string(MAX_LINE_BYTES) + " bytes");
      }
      line.push_back(static_cast<char>(c));
    }
    // The byte-order mark an editor may put at the start of a UTF-8 file.
    if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.erase(0, 3);
    return true;
  }

  ScriptBytes bytes_;
  std::string name_;
  int number_ = 0;
  std::size_t read_ = 0;
};

// Stops at a read error just as at the end, so the caller has to ask lines.failed() afterwards.
std::vector<ScriptCommand> parse_lines(CommandLines& lines) {
  std::vector<ScriptCommand> commands;
  std::string line;
  int number = 0;
  while (lines.next(line, number)) commands.push_back(parse_line(line, number));
  return commands;
}

// A checked script file, read again as the run needs its commands.
class ScriptFile : public ScriptSource {
 public:
  ScriptFile(File file, std::string path, const std::vector<ScriptCommand>& pictures)
      : file_(std::move(file)), path_(std::move(path)), lines_(ScriptBytes(file_.get()), path_) {
    // Only the role and path of each picture are kept, for pictures(); the commands themselves are
    // parsed again in next().
    for (const ScriptCommand& picture : pictures) note_picture(picture);
  }

  std::optional<ScriptCommand> next() override {
    if (!lines_.next(line_, number_)) {
      if (lines_.failed()) throw ScriptError("cannot read " + path_);
      return std::nullopt;
    }
    // Can still throw for a bad line if the file has changed since it was checked.
    return parse_line(line_, number_);
  }

 private:
  // Members are initialised in this order: lines_ is built from file_ and path_, so both must stay
  // declared before it.
  File file_;
  std::string path_;
  CommandLines lines_;
  std::string line_;
  int number_ = 0;
};

}  // namespace

std::vector<ScriptCommand> parse_key_script(std::string_view text) {
  CommandLines lines(ScriptBytes(text), "the script");
  return parse_lines(lines);
}

std::optional<ScriptCommand> CommandList::next() {
  if (next_ == commands_.size()) return std::nullopt;
  // Moved out, as a ScriptCommand cannot be copied; each one is handed out once. The constructor
  // has already noted the pictures' paths.
  return std::move(commands_[next_++]);
}

std::unique_ptr<ScriptSource> open_script_file(const std::string& path) {
  std::error_code error;
  // On Linux a folder can be opened for reading and fails only at the first read, so it is caught
  // here. With `error` passed, a missing path gives false and is reported by the failed fopen.
  if (std::filesystem::is_directory(path, error)) {
    throw ScriptError("cannot read " + path + ": it is a folder");
  }
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw ScriptError("cannot read " + path);
  if (!std::filesystem::is_regular_file(path, error)) {
    // A pipe or a device can be read once only: keep what it gave.
    CommandLines lines(ScriptBytes(file.get()), path);
    std::vector<ScriptCommand> commands = parse_lines(lines);
    if (lines.failed()) throw ScriptError("cannot read " + path);
    return std::make_unique<CommandList>(std::move(commands));
  }
  std::vector<ScriptCommand> pictures;
  {
    CommandLines lines(ScriptBytes(file.get()), path);
    std::string line;
    int number = 0;
    while (lines.next(line, number)) {
      ScriptCommand command = parse_line(line, number);
      // Only commands with a path are kept, so memory grows with the number of pictures and not
      // with the script.
      if (command.path) pictures.push_back(std::move(command));
    }
    if (lines.failed()) throw ScriptError("cannot read " + path);
  }
  // Seeking also clears the end-of-file mark left by the check. ScriptFile then starts a new
  // CommandLines, with line and byte counts back at zero.
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) throw ScriptError("cannot read " + path);
  return std::make_unique<ScriptFile>(std::move(file), path, pictures);
}

}  // namespace toly
