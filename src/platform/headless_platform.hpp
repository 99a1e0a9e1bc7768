// The headless backend: the real program on a virtual clock, with its keys taken from a script
// and its screen and speaker recorded. Tests and CI run the game through it.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/keyboard.hpp"
#include "media/platform.hpp"
#include "media/tone_synth.hpp"

namespace toly {

struct Machine;

struct ScriptCommand {
  enum class Kind { KEYS, WAIT, IDLE, SHOT, DUMP, CLOCK, FREEZE };
  Kind kind = Kind::IDLE;
  int line = 0;
  std::vector<KeyPress> keys;    // KEYS
  std::uint64_t ticks = 0;       // WAIT
  std::string path;              // SHOT, DUMP
  std::optional<int> page;       // SHOT, DUMP
  std::uint32_t hundredths = 0;  // CLOCK
  bool on = false;               // FREEZE
};

// A script that cannot be run: names the line and what is wrong with it.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a key script (LF or CR LF lines; blank lines and lines starting with "#" are skipped).
std::vector<ScriptCommand> parse_key_script(const std::string& text);

// round(ms * 1193180 / 2048000): virtual ticks of a wait.
constexpr std::uint64_t ticks_of_milliseconds(std::uint64_t ms) {
  return (ms * 1193180 + 1024000) / 2048000;
}

struct HeadlessOptions {
  std::string audio_log_path;
  std::string wav_path;
};

class HeadlessPlatform : public Platform {
 public:
  // Opens the requested log files; throws ScriptError when one cannot be written.
  HeadlessPlatform(Machine& machine, std::vector<ScriptCommand> script, HeadlessOptions options);
  ~HeadlessPlatform() override;

  // Runs the commands before the first wait or idle, at virtual time 0.
  void start();

  void poll() override {}
  void wait_for_key() override;
  void wait_until(const std::function<bool()>& done) override;
  void pause(std::uint32_t ticks) override;
  std::uint32_t hundredths_since_midnight() override;
  void finish() override;

  std::uint64_t now() const { return now_; }

 private:
  void advance_clock(std::uint32_t ticks);
  void tick_and_run_due();
  void run_commands();
  void execute(const ScriptCommand& command);
  void write_picture(const ScriptCommand& command);

  Machine& machine_;
  std::vector<ScriptCommand> script_;
  HeadlessOptions options_;
  std::size_t next_command_ = 0;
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
  std::vector<std::int16_t> wav_samples_;
  // Only with --wav: renders the speaker on the virtual clock (and then clocks the player).
  std::unique_ptr<ToneRenderer> wav_renderer_;
  bool finished_ = false;
};

}  // namespace toly
