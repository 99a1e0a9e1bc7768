/*
 * Turns a script of letter commands into tones and silences and feeds them to the tone player.
 * Each command either changes the running state (octave, length, tempo, articulation, background)
 * or leaves up to two elements in a small ready buffer, which next hands out one at a time.
 * Parsing is lazy, so run_tune_script can wait for room in the queue between elements. Anything
 * malformed or out of range ends in illegal, which does not return.
 */
#include "media/tune_script.hpp"

#include "media/errors.hpp"
#include "media/machine.hpp"

namespace toly {

namespace {

constexpr int LONGEST_NOTE_LENGTH = 64;
constexpr int HIGHEST_NOTE_NUMBER = 84;
constexpr int SLOWEST_TEMPO = 32;
// 96000 div (tempo x length) duration units make one note: 200 for a quarter note at tempo 120.
constexpr std::uint32_t UNITS_PER_WHOLE_NOTE_MINUTE = 96000;

[[noreturn]] void illegal() {
  stop_with_error(ErrorCode::ILLEGAL_FUNCTION_CALL);
}

// The semitone of a note letter in its octave, C = 0.
int letter_semitone(int letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    default:  // 'B'
      return 11;
  }
}

int read_in_range(CommandReader& reader, int lowest, int highest) {
  const int value = reader.read_number();
  if (value < lowest || value > highest) illegal();
  return value;
}

}  // namespace

// Loops because a command may queue nothing, as an octave or tempo change does. The buffer is
// reset only once it is used up, so a command starts writing at slot 0.
std::optional<NoteElement> TuneParser::next() {
  while (ready_next_ == ready_count_) {
    ready_next_ = ready_count_ = 0;
    if (reader_.at_end()) return std::nullopt;
    read_command();
  }
  return ready_[ready_next_++];
}

// Each dot adds half of the previous addition, rounded down: 200 units become 300 with one dot and
// 350 with two. The length must not be 0, since it is part of the divisor.
std::uint32_t TuneParser::read_dotted_duration(int length) {
  std::uint32_t duration =
      UNITS_PER_WHOLE_NOTE_MINUTE / static_cast<std::uint32_t>(state_.tempo * length);
  std::uint32_t addition = duration;
  while (reader_.peek() == '.') {
    reader_.next();
    addition /= 2;
    duration += addition;
    if (duration > LONGEST_DURATION) illegal();
  }
  return duration;
}

void TuneParser::queue_rest(int length) {
  const std::uint32_t duration = read_dotted_duration(length);
  if (duration == 0) return;
  ready_[ready_count_++] = {NoteElement::Kind::SILENCE, 0, ticks_from_units(duration)};
}

void TuneParser::queue_note(std::uint32_t frequency, int length) {
  if (frequency < LOWEST_FREQUENCY) illegal();
  const std::uint32_t duration = read_dotted_duration(length);
  std::uint32_t tone = duration;
  std::uint32_t silence = 0;
  // Splits the duration into sound and a gap: 200 units give 175 + 25 when normal and 150 + 50
  // when staccato. Both parts round down, so 5 units played normally give a tone of 4 and no
  // silence element.
  switch (state_.articulation) {
    case Articulation::NORMAL:
      tone = 7 * duration / 8;
      silence = duration / 8;
      break;
    case Articulation::STACCATO:
      tone = 3 * duration / 4;
      silence = duration / 4;
      break;
    case Articulation::LEGATO:
      break;
  }
  if (tone == 0) tone = 1;
  ready_[ready_count_++] = {NoteElement::Kind::TONE, frequency, ticks_from_units(tone)};
  if (silence != 0) {
    ready_[ready_count_++] = {NoteElement::Kind::SILENCE, 0, ticks_from_units(silence)};
  }
}

void TuneParser::read_command() {
  const int command = reader_.next();
  switch (command) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G': {
      int semitone = letter_semitone(command);
      const int accidental = reader_.peek();
      if (accidental == '#' || accidental == '+') {
        reader_.next();
        // Refusing these, and the two flats below, keeps the semitone within 0..11, so an
        // accidental never crosses into another octave.
        if (command == 'B' || command == 'E') illegal();
        ++semitone;
      } else if (accidental == '-') {
        reader_.next();
        if (command == 'C' || command == 'F') illegal();
        --semitone;
      }
      int length = state_.length;
      if (reader_.number_follows()) length = read_in_range(reader_, 1, LONGEST_NOTE_LENGTH);
      queue_note(note_frequency(state_.octave, semitone), length);
      return;
    }
    case 'N': {
      const int number = read_in_range(reader_, 0, HIGHEST_NOTE_NUMBER);
      if (number == 0) {
        queue_rest(state_.length);
      } else {
        // Note numbers start at 1 for C of octave 0; 84 becomes octave 6, semitone 11. The length
        // is the current one, though dots may still follow.
        queue_note(note_frequency((number - 1) / 12, (number - 1) % 12), state_.length);
      }
      return;
    }
    case 'P': {
      const int length = read_in_range(reader_, 0, LONGEST_NOTE_LENGTH);
      // A zero-length pause queues nothing, but its dots must be consumed here, or the next
      // command read would be a dot and be illegal.
      if (length == 0) {
        while (reader_.peek() == '.') reader_.next();
        return;
      }
      queue_rest(length);
      return;
    }
    case 'O':
      state_.octave = read_in_range(reader_, 0, HIGHEST_OCTAVE);
      return;
    case '<':
      // Stepping past either end of the octave range is ignored, whereas an out-of-range number
      // after O is an error.
      if (state_.octave > 0) --state_.octave;
      return;
    case '>':
      if (state_.octave < HIGHEST_OCTAVE) ++state_.octave;
      return;
    case 'L':
      state_.length = read_in_range(reader_, 1, LONGEST_NOTE_LENGTH);
      return;
    case 'T': {
      // Only the low byte counts, and the range check comes after the cut: 300 is taken as 44,
      // while 256 becomes 0 and is refused.
      const int tempo = static_cast<std::uint16_t>(reader_.read_number()) & 0xFF;
      if (tempo < SLOWEST_TEMPO) illegal();
      state_.tempo = tempo;
      return;
    }
    case 'M':
      switch (reader_.next()) {
        case 'N':
          state_.articulation = Articulation::NORMAL;
          return;
        case 'L':
          state_.articulation = Articulation::LEGATO;
          return;
        case 'S':
          state_.articulation = Articulation::STACCATO;
          return;
        case 'F':
          state_.background = false;
          return;
        case 'B':
          state_.background = true;
          return;
        default:
          illegal();
      }
    default:
      // Includes "X": the game never plays a string by reference, so it is not supported.
      illegal();
  }
}

std::vector<NoteElement> tune_elements(TuneState& state, std::string_view script) {
  std::vector<NoteElement> elements;
  TuneParser parser(state, script);
  while (const auto element = parser.next()) elements.push_back(*element);
  return elements;
}

void run_tune_script(Machine& machine, std::string_view script) {
  TonePlayer& player = machine.player;
  TuneParser parser(machine.tune, script);
  // A string that queues nothing waits on the queue as it is now, not on an earlier moment.
  player.restart_foreground_watch();
  // Elements reach the player as they are parsed, so the notes before an illegal command are
  // already queued when the error is raised. A full queue blocks here even for background music.
  while (const auto element = parser.next()) {
    while (!player.try_add(*element)) {
      machine.platform->wait_until([&player] { return !player.queue_full(); });
    }
  }
  // Tested after the whole script has been queued; background play returns without waiting for the
  // notes to sound.
  if (machine.tune.background) return;
  // The player watches the rule tick by tick (from the last element added on).
  if (player.foreground_rule_met()) return;
  machine.platform->wait_until([&player] { return player.foreground_rule_met(); });
}

}  // namespace toly
