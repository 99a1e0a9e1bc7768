// The headless backend: the real program on a virtual clock, with its keys taken from a script
// and its screen and speaker recorded. Tests and CI run the game through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/platform.hpp"
#include "media/tone_synth.hpp"
#include "media/wav_writer.hpp"
#include "platform/headless/key_script.hpp"
#include "platform/headless/output_file.hpp"

namespace toly {

struct Machine;
class SpeechMixer;
class SpeechSynthesizer;

// The status of a run whose script ran out while the game still waited for a key.
constexpr int SCRIPT_RAN_OUT = 3;

// In the speech log, before the text of a word that waits for the one being said to end. No text
// the game says starts with it.
constexpr std::string_view QUEUED_MARK = "queued ";

struct HeadlessOptions {
  std::string audio_log_path;
  std::string wav_path;
  // For checks of the driver itself: time passes one tick at a time, the player and the speaker
  // stepped tick by tick. Every result is the same as with the usual jumps, only slower.
  bool tick_by_tick = false;
  // One line per request to speak: the tick at which it was asked for, a blank, the text; a word
  // that waits for the one before to end has "queued " before its text.
  std::string speech_log_path = {};
  // With a WAV recording: the voice is made at the tick each word is asked for and mixed in.
  bool speak = false;
  // `shot` pictures with the bright letters; `dump` keeps the game's colour numbers.
  bool bright = false;
  // What the run reads (its script): no recording or picture may be one of them.
  std::vector<RunFile> inputs = {};

  // Every recording the run writes, each apart from the script and from the others; a new
  // recording joins this list.
  std::vector<RunFile> recordings() const {
    return {
        {"--audio-log", audio_log_path}, {"--wav", wav_path}, {"--speech-log", speech_log_path}};
  }
};

class HeadlessPlatform : public Platform {
 public:
  // Opens the requested recordings; throws OutputError when one cannot be written or is an input
  // or another recording.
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
  void say(std::string_view text, SpeechTurn turn) override;
  void use_voice(const VoiceSettings& voice, std::string_view page_language) override;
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
  void speak(std::string_view text, SpeechTurn turn);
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
  void discard_outputs();

  RunFiles run_files_;
  OutputLog audio_log_;
  bool audio_log_failed_ = false;
  OutputLog speech_log_;
  // Only with --wav: renders the speaker on the virtual clock (and then clocks the player), and
  // streams the samples to the file as they are made.
  std::unique_ptr<ToneRenderer> wav_renderer_;
  std::unique_ptr<AtomicFile> wav_file_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<std::int16_t> wav_samples_;
  // Only with --speak and --wav: the voice, loaded at the first word, and its mixer.
  std::unique_ptr<SpeechMixer> speech_;
  std::unique_ptr<SpeechSynthesizer> synthesizer_;
  // The voice the game handed over, with the names it holds.
  std::string voice_engine_;
  std::string voice_name_;
  VoiceSettings voice_;
  bool voice_failed_ = false;
  // The pictures written so far, put in place when the run ends well; the last of each name.
  std::vector<std::unique_ptr<AtomicFile>> pictures_;
  bool finished_ = false;
  bool failed_ = false;  // a failed write has been reported
};

}  // namespace toly
