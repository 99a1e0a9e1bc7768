// The headless backend: the real program on a virtual clock, with its keys taken from a script
// and its screen and speaker recorded. Tests and CI run the game through it.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "media/keyboard.hpp"
#include "media/platform.hpp"
#include "media/tone_synth.hpp"
#include "media/wav_writer.hpp"

namespace toly {

struct Machine;
class SpeechMixer;
class SpeechSynthesizer;

// One script line, kept small: a long script of short lines holds little more than its text.
struct ScriptCommand {
  enum class Kind : std::uint8_t { KEYS, WAIT, IDLE, SHOT, DUMP, CLOCK, FREEZE };
  Kind kind = Kind::IDLE;
  bool on = false;                   // FREEZE
  std::optional<std::uint8_t> page;  // SHOT, DUMP
  std::uint32_t hundredths = 0;      // CLOCK
  int line = 0;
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

// Reads a key script (LF or CR LF lines; blank lines and lines starting with "#" are skipped).
// White space is a blank, a tab, a vertical tab, a form feed or a carriage return; a UTF-8
// byte-order mark at the very start is skipped. Throws ScriptError for a bad line or a line
// longer than MAX_LINE_BYTES.
std::vector<ScriptCommand> parse_key_script(std::string_view text);

// Where the driver takes its commands from, one at a time, as the run reaches them.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next command, or nothing at the end of the script.
  virtual std::optional<ScriptCommand> next() = 0;
};

// Commands already read, handed out in order.
class CommandList : public ScriptSource {
 public:
  explicit CommandList(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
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

// `text` for a message: at most `limit` characters of it in quotes, non-printing bytes escaped.
std::string quoted(std::string_view text, std::size_t limit = 40);

// round(ms * 1193180 / 2048000): virtual ticks of a wait.
constexpr std::uint64_t ticks_of_milliseconds(std::uint64_t ms) {
  return (ms * 1193180 + 1024000) / 2048000;
}

// The status of a run whose script ran out while the game still waited for a key.
constexpr int SCRIPT_RAN_OUT = 3;

struct HeadlessOptions {
  std::string audio_log_path;
  std::string wav_path;
  // For checks of the driver itself: time passes one tick at a time, the player and the speaker
  // stepped tick by tick. Every result is the same as with the usual jumps, only slower.
  bool tick_by_tick = false;
  // With a WAV recording: the voice is made at the tick each word is asked for and mixed in.
  bool speak = false;
};

class HeadlessPlatform : public Platform {
 public:
  // Opens the requested recordings; throws ScriptError when one cannot be written.
  HeadlessPlatform(Machine& machine, std::vector<ScriptCommand> script, HeadlessOptions options);
  HeadlessPlatform(Machine& machine, std::unique_ptr<ScriptSource> script, HeadlessOptions options);
  ~HeadlessPlatform() override;

  // Runs the commands before the first wait or idle, at virtual time 0.
  void start();

  void poll() override {}
  void wait_for_key() override;
  void wait_until(const std::function<bool()>& done) override;
  void pause(std::uint32_t ticks) override;
  std::uint32_t hundredths_since_midnight() override;
  void say(std::string_view text) override;
  void finish() override;

  std::uint64_t now() const { return now_; }

 private:
  void advance_clock(std::uint64_t ticks);
  void advance_to(std::uint64_t tick);
  void run_due_commands();
  bool commands_pending() const { return !waiting_for_idle_; }
  void run_commands();
  void execute(const ScriptCommand& command);
  void write_picture(const ScriptCommand& command);
  void record_samples(std::uint64_t ticks);
  [[noreturn]] void fail(const std::string& message);

  Machine& machine_;
  std::unique_ptr<ScriptSource> script_;
  HeadlessOptions options_;
  std::uint64_t now_ = 0;
  std::uint64_t resume_at_ = 0;
  bool waiting_for_idle_ = false;
  bool exhausted_ = false;
  // Time of day.
  std::uint32_t clock_base_ = 0;
  std::uint64_t clock_base_tick_ = 0;
  bool clock_frozen_ = false;
  std::uint32_t frozen_value_ = 0;
  std::ofstream audio_log_;
  bool audio_log_failed_ = false;
  // Only with --wav: renders the speaker on the virtual clock (and then clocks the player), and
  // streams the samples to the file as they are made.
  std::unique_ptr<ToneRenderer> wav_renderer_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<std::int16_t> wav_samples_;
  // Only with --speak and --wav: the voice, loaded at the first word, and its mixer.
  std::unique_ptr<SpeechMixer> speech_;
  std::unique_ptr<SpeechSynthesizer> synthesizer_;
  bool voice_failed_ = false;
  bool finished_ = false;
  bool failed_ = false;  // a failed write has been reported
};

}  // namespace toly
