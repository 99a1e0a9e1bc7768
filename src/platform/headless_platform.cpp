#include "platform/headless_platform.hpp"

#include <cstdio>
#include <sstream>

#include "media/errors.hpp"
#include "media/machine.hpp"
#include "media/wav_writer.hpp"
#include "platform/game_keys.hpp"
#include "platform/png_writer.hpp"

namespace toly {
namespace {

constexpr std::uint32_t HUNDREDTHS_PER_DAY = 24u * 60u * 60u * 100u;

[[noreturn]] void bad_line(int line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool parse_unsigned(const std::string& text, std::uint64_t limit, std::uint64_t& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value <= limit;
}

// HH:MM:SS.hh
bool parse_clock(const std::string& text, std::uint32_t& hundredths) {
  unsigned hours = 0, minutes = 0, seconds = 0, parts = 0;
  char tail = 0;
  if (text.size() != 11 || std::sscanf(text.c_str(), "%2u:%2u:%2u.%2u%c", &hours, &minutes,
                                       &seconds, &parts, &tail) != 4) {
    return false;
  }
  if (hours > 23 || minutes > 59 || seconds > 59 || parts > 99) return false;
  hundredths = ((hours * 60 + minutes) * 60 + seconds) * 100 + parts;
  return true;
}

ScriptCommand parse_line(const std::string& line, int number) {
  ScriptCommand command;
  command.line = number;
  const std::vector<std::string> words = words_of(line);
  const std::string& verb = words.front();
  if (verb == "type" && line.rfind("type", 0) == 0) {
    command.kind = ScriptCommand::Kind::KEYS;
    const std::string text = line.size() > 5 ? line.substr(5) : std::string();
    if (line.size() > 4 && line[4] != ' ') bad_line(number, "unknown command \"" + verb + "\"");
    for (const char c : text)
      command.keys.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(c)));
    return command;
  }
  if (verb == "key") {
    command.kind = ScriptCommand::Kind::KEYS;
    if (words.size() < 2) bad_line(number, "key needs at least one key name");
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& name = words[i];
      if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
        command.keys.push_back(KeyPress::ordinary(static_cast<std::uint8_t>(name[0])));
      } else if (const std::optional<KeyPress> named = key_of_script_name(name)) {
        command.keys.push_back(*named);
      } else {
        bad_line(number, "unknown key \"" + name + "\"");
      }
    }
    return command;
  }
  if (verb == "wait") {
    std::uint64_t ms = 0;
    if (words.size() != 2 || !parse_unsigned(words[1], 100000000000ull, ms)) {
      bad_line(number, "wait needs a number of milliseconds");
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
    if (words.size() < 2 || words.size() > 3) bad_line(number, verb + " needs FILE [PAGE]");
    command.path = words[1];
    if (words.size() == 3) {
      std::uint64_t page = 0;
      if (!parse_unsigned(words[2], PAGE_COUNT - 1, page))
        bad_line(number, "no such page " + words[2]);
      command.page = static_cast<int>(page);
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
  bad_line(number, "unknown command \"" + verb + "\"");
}

}  // namespace

std::vector<ScriptCommand> parse_key_script(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::istringstream stream(text);
  int number = 0;
  for (std::string line; std::getline(stream, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    commands.push_back(parse_line(line, number));
  }
  return commands;
}

HeadlessPlatform::HeadlessPlatform(Machine& machine, std::vector<ScriptCommand> script,
                                   HeadlessOptions options)
    : machine_(machine), script_(std::move(script)), options_(std::move(options)) {
  if (!options_.audio_log_path.empty()) {
    audio_log_.open(options_.audio_log_path, std::ios::out | std::ios::trunc);
    if (!audio_log_) throw ScriptError("cannot write " + options_.audio_log_path);
    machine_.player.set_start_listener([this](std::uint64_t tick, const NoteElement& element) {
      const bool tone = element.kind == NoteElement::Kind::TONE;
      audio_log_ << tick << (tone ? " tone " : " rest ") << (tone ? element.frequency : 0) << ' '
                 << element.duration << '\n';
    });
  }
  if (!options_.wav_path.empty()) {
    // Written at the end of the run; fail now if it cannot be.
    if (!std::ofstream(options_.wav_path, std::ios::binary | std::ios::trunc)) {
      throw ScriptError("cannot write " + options_.wav_path);
    }
    wav_renderer_ = std::make_unique<ToneRenderer>();
  }
}

HeadlessPlatform::~HeadlessPlatform() {
  machine_.player.set_start_listener(nullptr);
}

void HeadlessPlatform::start() {
  run_commands();
}

// The one place where virtual time passes: the player runs on it too.
void HeadlessPlatform::advance_clock(std::uint32_t ticks) {
  now_ += ticks;
  if (wav_renderer_) {
    wav_renderer_->render_ticks(machine_.player, ticks, wav_samples_);
  } else {
    machine_.player.advance(ticks);
  }
}

void HeadlessPlatform::tick_and_run_due() {
  advance_clock(1);
  if (!waiting_for_idle_ && now_ >= resume_at_) run_commands();
}

void HeadlessPlatform::run_commands() {
  while (next_command_ < script_.size()) {
    const ScriptCommand& command = script_[next_command_++];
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
      std::fprintf(stderr, "toly: the key script ended while the game was waiting for a key\n");
      throw ProgramEnd{3};
    }
    waiting_for_idle_ = false;
    run_commands();
    return;
  }
  // Nothing happens until the script's next instant: jump there.
  if (resume_at_ > now_) {
    std::uint64_t left = resume_at_ - now_;
    while (left > 0) {
      const auto step = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 1u << 30));
      advance_clock(step);
      left -= step;
    }
  }
  run_commands();
}

void HeadlessPlatform::wait_until(const std::function<bool()>& done) {
  while (!done()) tick_and_run_due();
}

void HeadlessPlatform::pause(std::uint32_t ticks) {
  for (std::uint32_t i = 0; i < ticks; ++i) tick_and_run_due();
}

std::uint32_t HeadlessPlatform::hundredths_since_midnight() {
  if (clock_frozen_) return frozen_value_;
  const std::uint64_t elapsed = (now_ - clock_base_tick_) * 100 * TICK_DIVISOR / PIT_FREQUENCY;
  return static_cast<std::uint32_t>((clock_base_ + elapsed) % HUNDREDTHS_PER_DAY);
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
  const GraphicsPage& page =
      command.page ? screen.pages[static_cast<std::size_t>(*command.page)] : screen.shown();
  bool written = false;
  if (command.kind == ScriptCommand::Kind::SHOT) {
    written =
        text ? write_rgb_png(command.path, TEXT_COLUMNS * 8, TEXT_ROWS * 8, text_rgb(screen.text))
             : write_rgb_png(command.path, SCREEN_WIDTH, SCREEN_HEIGHT,
                             page_rgb(page, screen.palette));
  } else {
    std::ofstream out(command.path, std::ios::binary | std::ios::trunc);
    if (text) {
      for (const TextCell& cell : screen.text)
        out.put(static_cast<char>(cell.character)).put(static_cast<char>(cell.attribute));
    } else {
      out.write(reinterpret_cast<const char*>(page.data()),
                static_cast<std::streamsize>(page.size()));
    }
    written = static_cast<bool>(out.flush());
  }
  if (!written) {
    std::fprintf(stderr, "toly: script line %d: cannot write %s\n", command.line,
                 command.path.c_str());
    finish();
    throw ProgramEnd{2};
  }
}

void HeadlessPlatform::finish() {
  if (audio_log_.is_open()) audio_log_.flush();
  if (finished_ || !wav_renderer_) return;
  finished_ = true;
  wav_renderer_->finish(wav_samples_);
  if (!write_wav(options_.wav_path, wav_samples_)) {
    std::fprintf(stderr, "toly: cannot write %s\n", options_.wav_path.c_str());
    throw ProgramEnd{2};
  }
}

}  // namespace toly
