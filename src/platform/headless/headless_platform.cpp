#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <cstdio>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "media/wav_writer.hpp"
#include "platform/common/png_writer.hpp"
#include "platform/voice/speech_mixer.hpp"
#include "platform/voice/voice.hpp"

namespace toly {
namespace {

constexpr std::uint32_t HUNDREDTHS_PER_DAY = 24u * 60u * 60u * 100u;

}  // namespace

HeadlessPlatform::HeadlessPlatform(Machine& machine, std::vector<ScriptCommand> script,
                                   HeadlessOptions options)
    : HeadlessPlatform(machine, std::make_unique<CommandList>(std::move(script)),
                       std::move(options)) {}

HeadlessPlatform::HeadlessPlatform(Machine& machine, std::unique_ptr<ScriptSource> script,
                                   HeadlessOptions options)
    : machine_(machine),
      script_(std::move(script)),
      options_(std::move(options)),
      run_files_(options_.inputs, options_.recordings()) {
  if (!options_.audio_log_path.empty()) {
    audio_log_ = OutputLog(options_.audio_log_path);
    machine_.player.set_start_listener([this](std::uint64_t tick, const NoteElement& element) {
      const bool tone = element.kind == NoteElement::Kind::TONE;
      const std::string line = std::to_string(tick) + (tone ? " tone " : " rest ") +
                               std::to_string(tone ? element.frequency : 0) + ' ' +
                               std::to_string(element.duration);
      // Seen by the clock once the player is done with this tick.
      if (!audio_log_.write_line(line)) audio_log_failed_ = true;
    });
  }
  if (!options_.speech_log_path.empty()) speech_log_ = OutputLog(options_.speech_log_path);
  if (!options_.wav_path.empty()) {
    wav_file_ = std::make_unique<AtomicFile>(options_.wav_path);
    wav_ = std::make_unique<WavWriter>();
    if (!wav_file_->stream() || !wav_->open(wav_file_->stream(), SAMPLE_RATE)) {
      throw OutputError("cannot write " + options_.wav_path);
    }
    wav_renderer_ = std::make_unique<ToneRenderer>();
    if (options_.speak) speech_ = std::make_unique<SpeechMixer>();
  }
}

HeadlessPlatform::~HeadlessPlatform() {
  machine_.player.set_start_listener(nullptr);
}

void HeadlessPlatform::start() {
  run_commands();
}

// A run that fails puts nothing in place: every file it was to write keeps what it had.
void HeadlessPlatform::fail(const std::string& message) {
  std::fprintf(stderr, "toly: %s\n", message.c_str());
  failed_ = true;
  finished_ = true;
  discard_outputs();
  throw ProgramEnd{2};
}

void HeadlessPlatform::discard_outputs() {
  audio_log_.discard();
  speech_log_.discard();
  wav_.reset();
  wav_file_.reset();
  pictures_.clear();
}

// The one place where virtual time passes: the player runs on it too. The player and the
// speaker are stepped in bulk; they give the same ticks and samples as tick by tick.
void HeadlessPlatform::advance_clock(std::uint64_t ticks) {
  if (wav_renderer_) {
    // The recording ends with every sample up to the last tick: stop before the time that
    // would take it past the format's limit, rather than after hours of rendering.
    constexpr std::uint64_t LAST_TICK = WavWriter::MAX_SAMPLES * UNITS_PER_SAMPLE / UNITS_PER_TICK;
    if (ticks > LAST_TICK - std::min(now_, LAST_TICK) ||
        first_sample_of_tick(now_ + ticks) > WavWriter::MAX_SAMPLES) {
      fail("the recording in " + options_.wav_path +
           " would pass the WAV format's limit of 4 GB (about 12 hours 25 minutes); it stops at "
           "tick " +
           std::to_string(now_));
    }
  }
  while (ticks > 0) {
    const std::uint64_t step =
        options_.tick_by_tick ? 1 : std::min<std::uint64_t>(ticks, wav_renderer_ ? 4096 : 1u << 30);
    if (wav_renderer_) {
      record_samples(step);
    } else {
      machine_.player.advance(static_cast<std::uint32_t>(step));
    }
    now_ += step;
    ticks -= step;
    if (audio_log_failed_) fail("cannot write " + options_.audio_log_path);
  }
}

void HeadlessPlatform::record_samples(std::uint64_t ticks) {
  const std::size_t before = wav_samples_.size();
  wav_renderer_->render_ticks(machine_.player, static_cast<std::uint32_t>(ticks), wav_samples_);
  if (speech_) speech_->mix(wav_samples_.data() + before, wav_samples_.size() - before);
  if (wav_samples_.size() >= (1u << 16) + FADE_OUT_FRAMES) {
    // The last few are held back, for the fade-out should the recording end here.
    const std::size_t ready = wav_samples_.size() - FADE_OUT_FRAMES;
    if (!wav_->write(wav_samples_.data(), ready)) fail("cannot write " + options_.wav_path);
    wav_samples_.erase(wav_samples_.begin(),
                       wav_samples_.begin() + static_cast<std::ptrdiff_t>(ready));
  }
}

// The word is made at once, whole, and sounds from the first sample of the present tick, or, when
// it waits for the word before, from the sample after that one's last: the same script always
// gives the same recording.
void HeadlessPlatform::speak(std::string_view text, SpeechTurn turn) {
  if (voice_failed_) return;
  if (!synthesizer_) {
    std::string error;
    synthesizer_ = SpeechSynthesizer::load(voice_, error);
    if (!synthesizer_) {
      voice_failed_ = true;
      std::fprintf(stderr, "toly: no voice (%s); the recording holds no speech\n", error.c_str());
      return;
    }
  }
  // The samples up to the present tick are made, and all but the renderer's lookahead mixed.
  const std::uint64_t utterance = speech_->begin(first_sample_of_tick(now_), turn);
  synthesizer_->synthesize(text, [&](const std::int16_t* samples, std::size_t count) {
    return speech_->append(utterance, samples, count);
  });
  speech_->end(utterance);
}

void HeadlessPlatform::advance_to(std::uint64_t tick) {
  if (tick > now_) advance_clock(tick - now_);
}

void HeadlessPlatform::run_due_commands() {
  if (commands_pending() && now_ >= resume_at_) run_commands();
}

void HeadlessPlatform::run_commands() {
  while (!exhausted_) {
    std::optional<ScriptCommand> next;
    try {
      next = script_->next();
    } catch (const ScriptError& error) {
      // The file was checked before the start; it changed or failed since.
      fail(error.what());
    }
    if (!next) break;
    const ScriptCommand& command = *next;
    if (command.kind == ScriptCommand::Kind::WAIT) {
      resume_at_ = now_ + command.ticks;
      if (command.ticks > 0) return;
      continue;
    }
    if (command.kind == ScriptCommand::Kind::IDLE) {
      waiting_for_idle_ = true;
      return;
    }
    execute(command);
  }
  // The script is exhausted: a final idle.
  exhausted_ = true;
  waiting_for_idle_ = true;
}

void HeadlessPlatform::wait_for_key() {
  if (waiting_for_idle_) {
    if (exhausted_) {
      finish();
      throw ProgramEnd{SCRIPT_RAN_OUT};
    }
    waiting_for_idle_ = false;
    run_commands();
    return;
  }
  // Nothing happens until the script's next instant: jump there.
  advance_to(resume_at_);
  run_commands();
}

// Time jumps from one event to the next: a script instant, the last tick of the element
// sounding (where the foreground rule may come to hold) and its end. `done` watches only the
// note queue, the player's elements and the keyboard, which change at nothing else, so it
// turns true at the same tick as when checked after every tick.
void HeadlessPlatform::wait_until(const std::function<bool()>& done) {
  while (!done()) {
    std::uint64_t step = options_.tick_by_tick ? 1 : machine_.player.ticks_to_next_event();
    // An idle player and a script waiting for the game to idle: nothing will ever happen. Time
    // still passes, in large steps, as it would tick by tick.
    if (step == 0) step = std::uint64_t{1} << 32;
    if (commands_pending()) step = std::min(step, resume_at_ - now_);
    advance_clock(step);
    run_due_commands();
  }
}

void HeadlessPlatform::pause(std::uint32_t ticks) {
  const std::uint64_t end = now_ + ticks;
  while (now_ < end) {
    std::uint64_t to = end;
    if (options_.tick_by_tick) to = now_ + 1;
    if (commands_pending()) to = std::min(to, resume_at_);
    advance_to(to);
    run_due_commands();
  }
}

std::uint32_t HeadlessPlatform::hundredths_since_midnight() {
  if (clock_frozen_) return frozen_value_;
  // Hundredths of the ticks since the clock was set, without overflow on the longest script.
  const std::uint64_t ticks = now_ - clock_base_tick_;
  constexpr std::uint64_t HUNDREDTH_UNITS = 100 * TICK_DIVISOR;
  const std::uint64_t elapsed = ticks / PIT_FREQUENCY * HUNDREDTH_UNITS +
                                ticks % PIT_FREQUENCY * HUNDREDTH_UNITS / PIT_FREQUENCY;
  return static_cast<std::uint32_t>((clock_base_ + elapsed % HUNDREDTHS_PER_DAY) %
                                    HUNDREDTHS_PER_DAY);
}

void HeadlessPlatform::use_voice(const VoiceSettings& voice, std::string_view page_language) {
  (void)page_language;
  voice_engine_ = voice.engine;
  voice_name_ = voice.voice_name;
  voice_ = voice;
  voice_.engine = voice_engine_;
  voice_.voice_name = voice_name_;
}

void HeadlessPlatform::say(std::string_view text, SpeechTurn turn) {
  if (speech_) speak(text, turn);
  if (!speech_log_.is_open()) return;
  std::string line = std::to_string(now_);
  line += ' ';
  if (turn == SpeechTurn::AFTER) line += QUEUED_MARK;
  line += text;
  if (!speech_log_.write_line(line)) fail("cannot write " + options_.speech_log_path);
}

void HeadlessPlatform::execute(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommand::Kind::KEYS:
      for (const KeyPress& key : command.keys) machine_.keyboard.buffer.push(key);
      return;
    case ScriptCommand::Kind::TAP:
      machine_.keyboard.buffer.push(command.tap);
      return;
    case ScriptCommand::Kind::HEAR:
      machine_.keyboard.buffer.push_hear_again();
      return;
    case ScriptCommand::Kind::SHOT:
    case ScriptCommand::Kind::DUMP:
      write_picture(command);
      return;
    case ScriptCommand::Kind::CLOCK:
      clock_base_ = command.hundredths;
      clock_base_tick_ = now_;
      frozen_value_ = command.hundredths;
      return;
    case ScriptCommand::Kind::FREEZE:
      if (command.on && !clock_frozen_) {
        frozen_value_ = hundredths_since_midnight();
        clock_frozen_ = true;
      } else if (!command.on && clock_frozen_) {
        clock_base_ = frozen_value_;
        clock_base_tick_ = now_;
        clock_frozen_ = false;
      }
      return;
    case ScriptCommand::Kind::WAIT:
    case ScriptCommand::Kind::IDLE:
      return;
  }
}

void HeadlessPlatform::write_picture(const ScriptCommand& command) {
  const Screen& screen = machine_.screen;
  const bool text = screen.mode == ScreenMode::TEXT_80X25 && !command.page;
  const GraphicsPage& page = command.page ? screen.pages[*command.page] : screen.shown();
  const std::string& path = *command.path;
  const std::string where = "script line " + std::to_string(command.line);
  // Checked when reached as well as at the start: the script may have grown since.
  try {
    run_files_.check_picture(
        {where + (command.kind == ScriptCommand::Kind::SHOT ? ": shot" : ": dump"), path});
  } catch (const OutputError& error) {
    fail(error.what());
  }
  // A later picture of the same name replaces the one waiting.
  std::erase_if(pictures_, [&path](const auto& waiting) { return waiting->path() == path; });
  auto file = std::make_unique<AtomicFile>(path);
  bool written = false;
  if (!file->stream()) {
    // No temporary file in the picture's folder.
  } else if (command.kind == ScriptCommand::Kind::SHOT) {
    written = text ? write_rgb_png(file->stream(), TEXT_COLUMNS * 8, TEXT_ROWS * 8,
                                   text_rgb(screen.text, options_.bright))
                   : write_rgb_png(file->stream(), SCREEN_WIDTH, SCREEN_HEIGHT,
                                   page_rgb(page, screen.palette, options_.bright));
  } else {
    // A page is written as it is; the text screen as its cells' character and attribute bytes.
    std::vector<std::uint8_t> cells;
    if (text) {
      for (const TextCell& cell : screen.text) {
        cells.push_back(cell.character);
        cells.push_back(cell.attribute);
      }
    }
    const std::uint8_t* bytes = text ? cells.data() : page.data();
    const std::size_t size = text ? cells.size() : page.size();
    written = std::fwrite(bytes, 1, size, file->stream()) == size;
  }
  if (!written || !file->close()) fail(where + ": cannot write " + quoted(path, 200));
  pictures_.push_back(std::move(file));
}

void HeadlessPlatform::finish() {
  if (finished_) return;
  finished_ = true;
  const bool log_written = audio_log_.close() && !audio_log_failed_;
  const bool speech_log_written = speech_log_.close();
  bool wav_written = true;
  if (wav_) {
    const std::size_t before = wav_samples_.size();
    wav_renderer_->finish(wav_samples_);
    if (speech_) speech_->mix(wav_samples_.data() + before, wav_samples_.size() - before);
    // The game may end during a note or a word: its last milliseconds fade out.
    const std::size_t fade = std::min(wav_samples_.size(), FADE_OUT_FRAMES);
    fade_out(wav_samples_.data() + wav_samples_.size() - fade, fade);
    wav_written = wav_->write(wav_samples_.data(), wav_samples_.size());
    wav_samples_.clear();
    wav_written = wav_->close() && wav_written && wav_file_->close();
  }
  const char* unwritten = nullptr;
  if (!log_written) {
    unwritten = options_.audio_log_path.c_str();
  } else if (!speech_log_written) {
    unwritten = options_.speech_log_path.c_str();
  } else if (!wav_written) {
    unwritten = options_.wav_path.c_str();
  } else if (!audio_log_.commit()) {
    // Every file is whole: each takes its name, the pictures in the order they were made.
    unwritten = options_.audio_log_path.c_str();
  } else if (!speech_log_.commit()) {
    unwritten = options_.speech_log_path.c_str();
  } else if (wav_file_ && !wav_file_->commit()) {
    unwritten = options_.wav_path.c_str();
  } else {
    for (const auto& picture : pictures_) {
      if (!picture->commit()) {
        unwritten = picture->path().c_str();
        break;
      }
    }
  }
  if (unwritten) {
    std::fprintf(stderr, "toly: cannot write %s\n", unwritten);
    discard_outputs();
    throw ProgramEnd{2};
  }
  pictures_.clear();
}

}  // namespace toly
