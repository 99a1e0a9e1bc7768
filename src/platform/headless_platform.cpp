#include "platform/headless_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "media/wav_writer.hpp"
#include "platform/game_keys.hpp"
#include "platform/png_writer.hpp"
#include "platform/speech_mixer.hpp"
#include "platform/voice.hpp"

namespace toly {
namespace {

constexpr std::uint32_t HUNDREDTHS_PER_DAY = 24u * 60u * 60u * 100u;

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

ScriptCommand parse_line(std::string_view line, int number) {
  ScriptCommand command;
  command.line = number;
  const std::vector<std::string_view> words = words_of(line);
  const std::string_view verb = words.front();  // the line is not blank
  if (verb == "type" && line.substr(0, 4) == "type") {
    // Every character after "type " is a key, white space included.
    if (line.size() > 4 && line[4] != ' ') bad_line(number, "unknown command " + quoted(verb));
    command.kind = ScriptCommand::Kind::KEYS;
    const std::string_view text = line.size() > 5 ? line.substr(5) : std::string_view();
    command.keys.reserve(text.size());
    for (const char c : text)
      command.keys.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(c)));
    return command;
  }
  if (verb == "key") {
    command.kind = ScriptCommand::Kind::KEYS;
    if (words.size() < 2) bad_line(number, "key needs at least one key name");
    command.keys.reserve(words.size() - 1);
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string_view name = words[i];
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
    command.path = std::make_unique<std::string>(words[1]);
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

}  // namespace

std::string quoted(std::string_view text, std::size_t limit) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out.append({'\\', static_cast<char>(c)});
    } else if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      out.append({'\\', 'x', HEX[c >> 4], HEX[c & 15]});
    }
  }
  out.push_back('"');
  if (text.size() > limit) out.append(" (" + std::to_string(text.size()) + " characters)");
  return out;
}

namespace {

// The lines of a script that are neither blank nor a comment, with their numbers, read from a
// stream a byte at a time so that no line and no script can grow past its limit in memory.
class CommandLines {
 public:
  CommandLines(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

  bool next(std::string& line, int& number) {
    for (;;) {
      if (!read_line(line)) return false;
      number = number_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line.front() == '#' || is_blank(line)) continue;
      return true;
    }
  }

 private:
  bool read_line(std::string& line) {
    line.clear();
    std::streambuf& buffer = *in_.rdbuf();
    if (std::char_traits<char>::eq_int_type(buffer.sgetc(), std::char_traits<char>::eof())) {
      return false;
    }
    ++number_;
    for (;;) {
      const auto c = buffer.sbumpc();
      if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) break;
      if (++bytes_ > MAX_SCRIPT_BYTES) {
        throw ScriptError("cannot read " + name_ + ": a script holds at most " +
                          std::to_string(MAX_SCRIPT_BYTES) + " bytes (8 MiB)");
      }
      if (c == '\n') break;
      if (line.size() == MAX_LINE_BYTES) {
        bad_line(number_, "longer than the limit of " + std::to_string(MAX_LINE_BYTES) + " bytes");
      }
      line.push_back(std::char_traits<char>::to_char_type(c));
    }
    // The byte-order mark an editor may put at the start of a UTF-8 file.
    if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.erase(0, 3);
    return true;
  }

  std::istream& in_;
  std::string name_;
  int number_ = 0;
  std::size_t bytes_ = 0;
};

std::vector<ScriptCommand> parse_lines(std::istream& in, const std::string& name) {
  std::vector<ScriptCommand> commands;
  CommandLines lines(in, name);
  std::string line;
  int number = 0;
  while (lines.next(line, number)) commands.push_back(parse_line(line, number));
  return commands;
}

// A checked script file, read again as the run needs its commands.
class ScriptFile : public ScriptSource {
 public:
  ScriptFile(std::ifstream in, std::string path)
      : in_(std::move(in)), path_(std::move(path)), lines_(in_, path_) {}

  std::optional<ScriptCommand> next() override {
    if (!lines_.next(line_, number_)) {
      if (in_.bad()) throw ScriptError("cannot read " + path_);
      return std::nullopt;
    }
    return parse_line(line_, number_);
  }

 private:
  std::ifstream in_;
  std::string path_;
  CommandLines lines_;
  std::string line_;
  int number_ = 0;
};

}  // namespace

std::vector<ScriptCommand> parse_key_script(std::string_view text) {
  std::istringstream in{std::string(text)};
  return parse_lines(in, "the script");
}

std::optional<ScriptCommand> CommandList::next() {
  if (next_ == commands_.size()) return std::nullopt;
  return std::move(commands_[next_++]);
}

std::unique_ptr<ScriptSource> open_script_file(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw ScriptError("cannot read " + path + ": it is a folder");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read " + path);
  if (!std::filesystem::is_regular_file(path, error)) {
    // A pipe or a device can be read once only: keep what it gave.
    std::vector<ScriptCommand> commands = parse_lines(in, path);
    if (in.bad()) throw ScriptError("cannot read " + path);
    return std::make_unique<CommandList>(std::move(commands));
  }
  {
    CommandLines lines(in, path);
    std::string line;
    int number = 0;
    while (lines.next(line, number)) parse_line(line, number);
  }
  if (in.bad()) throw ScriptError("cannot read " + path);
  in.clear();
  in.seekg(0);
  if (!in) throw ScriptError("cannot read " + path);
  return std::make_unique<ScriptFile>(std::move(in), path);
}

HeadlessPlatform::HeadlessPlatform(Machine& machine, std::vector<ScriptCommand> script,
                                   HeadlessOptions options)
    : HeadlessPlatform(machine, std::make_unique<CommandList>(std::move(script)),
                       std::move(options)) {}

HeadlessPlatform::HeadlessPlatform(Machine& machine, std::unique_ptr<ScriptSource> script,
                                   HeadlessOptions options)
    : machine_(machine), script_(std::move(script)), options_(std::move(options)) {
  if (!options_.audio_log_path.empty()) {
    audio_log_.open(options_.audio_log_path, std::ios::out | std::ios::trunc);
    if (!audio_log_) throw ScriptError("cannot write " + options_.audio_log_path);
    machine_.player.set_start_listener([this](std::uint64_t tick, const NoteElement& element) {
      const bool tone = element.kind == NoteElement::Kind::TONE;
      audio_log_ << tick << (tone ? " tone " : " rest ") << (tone ? element.frequency : 0) << ' '
                 << element.duration << '\n';
      // Seen by the clock once the player is done with this tick.
      if (!audio_log_) audio_log_failed_ = true;
    });
  }
  if (!options_.wav_path.empty()) {
    wav_ = std::make_unique<WavWriter>();
    if (!wav_->open(options_.wav_path, SAMPLE_RATE)) {
      throw ScriptError("cannot write " + options_.wav_path);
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

void HeadlessPlatform::fail(const std::string& message) {
  std::fprintf(stderr, "toly: %s\n", message.c_str());
  failed_ = true;
  try {
    finish();
  } catch (const ProgramEnd&) {
    // Already failing: the first message is the one that counts.
  }
  throw ProgramEnd{2};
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

// The word is made at once, whole, and sounds from the first sample of the present tick: the
// same script always gives the same recording.
void HeadlessPlatform::say(std::string_view text) {
  if (!speech_ || voice_failed_) return;
  if (!synthesizer_) {
    std::string error;
    synthesizer_ = SpeechSynthesizer::load(error);
    if (!synthesizer_) {
      voice_failed_ = true;
      std::fprintf(stderr, "toly: no voice (%s); the recording holds no speech\n", error.c_str());
      return;
    }
  }
  // The samples up to the present tick are made, and all but the renderer's lookahead mixed.
  const std::uint64_t utterance = speech_->begin(first_sample_of_tick(now_));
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

void HeadlessPlatform::execute(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommand::Kind::KEYS:
      for (const KeyPress& key : command.keys) machine_.keyboard.buffer.push(key);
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
  bool written = false;
  if (command.kind == ScriptCommand::Kind::SHOT) {
    written =
        text ? write_rgb_png(path, TEXT_COLUMNS * 8, TEXT_ROWS * 8, text_rgb(screen.text))
             : write_rgb_png(path, SCREEN_WIDTH, SCREEN_HEIGHT, page_rgb(page, screen.palette));
  } else {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (text) {
      for (const TextCell& cell : screen.text)
        out.put(static_cast<char>(cell.character)).put(static_cast<char>(cell.attribute));
    } else {
      out.write(reinterpret_cast<const char*>(page.data()),
                static_cast<std::streamsize>(page.size()));
    }
    out.close();
    written = !out.fail();
  }
  if (!written) {
    fail("script line " + std::to_string(command.line) + ": cannot write " + quoted(path, 200));
  }
}

void HeadlessPlatform::finish() {
  if (finished_) return;
  finished_ = true;
  bool log_written = true;
  if (audio_log_.is_open()) {
    audio_log_.close();
    log_written = !audio_log_failed_ && !audio_log_.fail();
  }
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
    wav_written = wav_->close() && wav_written;
  }
  if (failed_) return;  // already said
  if (!log_written)
    std::fprintf(stderr, "toly: cannot write %s\n", options_.audio_log_path.c_str());
  if (!wav_written) std::fprintf(stderr, "toly: cannot write %s\n", options_.wav_path.c_str());
  if (!log_written || !wav_written) throw ProgramEnd{2};
}

}  // namespace toly
