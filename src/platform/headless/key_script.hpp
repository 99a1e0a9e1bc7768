// The key-script language of the headless driver: what a script may say, read line by line
// (docs/headless.md is its reference).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "media/keyboard.hpp"
#include "media/quoted.hpp"
#include "platform/headless/output_file.hpp"

namespace toly {

// One script line, kept small: a long script of short lines holds little more than its text.
struct ScriptCommand {
  // HEAR: the page's "Hear again" button, a request into the type-ahead buffer as a tap is.
  enum class Kind : std::uint8_t { KEYS, WAIT, IDLE, SHOT, DUMP, CLOCK, FREEZE, TAP, HEAR };
  Kind kind = Kind::IDLE;
  bool on = false;                   // FREEZE
  std::optional<std::uint8_t> page;  // SHOT, DUMP
  std::uint32_t hundredths = 0;      // CLOCK
  int line = 0;
  Tap tap;                            // TAP
  std::uint64_t ticks = 0;            // WAIT
  std::vector<KeyPress> keys;         // KEYS
  std::unique_ptr<std::string> path;  // SHOT, DUMP
};
static_assert(sizeof(ScriptCommand) <= 56);

// What a script may hold; larger scripts and longer lines are refused before the game starts.
constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{8} << 20;  // 8 MiB
constexpr std::size_t MAX_LINE_BYTES = 4096;
constexpr std::uint64_t MAX_WAIT_MILLISECONDS = 100000000000;  // over three years

// A script that cannot be run: names the line and what is wrong with it.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a key script, whose lines, commands and comments docs/headless.md describes (the one
// place they are written down). Throws ScriptError for a bad line or a line longer than
// MAX_LINE_BYTES.
std::vector<ScriptCommand> parse_key_script(std::string_view text);

// Where the driver takes its commands from, one at a time, as the run reaches them.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next command, or nothing at the end of the script.
  virtual std::optional<ScriptCommand> next() = 0;
  // The files the script's dump and shot commands write, known before the run starts.
  const std::vector<RunFile>& pictures() const { return pictures_; }

 protected:
  void note_picture(const ScriptCommand& command) {
    if (!command.path) return;
    pictures_.push_back({"script line " + std::to_string(command.line) +
                             (command.kind == ScriptCommand::Kind::SHOT ? ": shot" : ": dump"),
                         *command.path});
  }

 private:
  std::vector<RunFile> pictures_;
};

// Commands already read, handed out in order.
class CommandList : public ScriptSource {
 public:
  explicit CommandList(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
    for (const ScriptCommand& command : commands_) note_picture(command);
  }
  std::optional<ScriptCommand> next() override;

 private:
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
};

// A script file of at most MAX_SCRIPT_BYTES. The whole file is checked before the game starts
// (every line read and parsed, and thrown away), then read again line by line as the run goes
// on, so a long soak costs no more memory than a short one. A file that cannot be read twice (a
// pipe) is kept as its parsed commands instead. Throws ScriptError when the file cannot be read
// (a folder, a missing file), is too long, or holds a bad line.
std::unique_ptr<ScriptSource> open_script_file(const std::string& path);

// round(ms * 1193180 / 2048000): virtual ticks of a wait.
constexpr std::uint64_t ticks_of_milliseconds(std::uint64_t ms) {
  return (ms * 1193180 + 1024000) / 2048000;
}

}  // namespace toly
