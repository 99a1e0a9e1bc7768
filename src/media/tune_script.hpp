// The tune-command language: notes, rests, lengths, tempo, octave, articulation and foreground or
// background playing, turned into tone and silence elements for the note queue.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "media/command_reader.hpp"
#include "media/tone_player.hpp"

namespace toly {

struct Machine;

enum class Articulation { LEGATO, NORMAL, STACCATO };

// Kept from one string to the next for the whole run; never reset.
struct TuneState {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  Articulation articulation = Articulation::NORMAL;
  bool background = false;
};

// The twelve notes of the highest octave (6), C to B, in Hz; lower octaves halve them.
constexpr std::array<std::uint32_t, 12> NOTE_FREQUENCIES = {4186, 4435, 4699, 4978, 5274, 5588,
                                                            5920, 6272, 6645, 7040, 7459, 7902};
constexpr int HIGHEST_OCTAVE = 6;
constexpr std::uint32_t LOWEST_FREQUENCY = 37;
constexpr std::uint32_t LONGEST_DURATION = 65535;

// The frequency of semitone 0..11 (0 = C) in octave 0..6: the octave-6 value shifted right, plus
// one when the last bit shifted out was set.
constexpr std::uint32_t note_frequency(int octave, int semitone) {
  const std::uint32_t top = NOTE_FREQUENCIES[static_cast<std::size_t>(semitone)];
  const int shift = HIGHEST_OCTAVE - octave;
  if (shift == 0) return top;
  return (top >> shift) + ((top >> (shift - 1)) & 1u);
}
static_assert(note_frequency(2, 6) == 370);  // N31
static_assert(note_frequency(3, 0) == 523);  // N37
static_assert(note_frequency(3, 9) == 880);  // N46
static_assert(note_frequency(0, 0) == 65);   // N1, the lowest note

// Duration units to player ticks: one unit lasts 1.5 ticks.
constexpr std::uint32_t ticks_from_units(std::uint32_t units) {
  const std::uint32_t ticks = units + units / 2;
  return ticks > LONGEST_DURATION ? LONGEST_DURATION : ticks;
}
// A quarter note at tempo 120: 96000 div 480 = 200 units, 175 sounding and 25 silent.
static_assert(ticks_from_units(7 * (96000 / (120 * 4)) / 8) == 262);
static_assert(ticks_from_units((96000 / (120 * 4)) / 8) == 37);

// Reads a tune-command string into note-queue elements one at a time, updating the state as each
// command is read (so a "T" or "MB" is in force for what follows, and stays for later strings).
// Errors stop the program with "Illegal function call" at the command that is wrong; elements
// read before it have already been handed out.
class TuneParser {
 public:
  TuneParser(TuneState& state, std::string_view script) : state_(state), reader_(script) {}

  // The next element of the string, or nothing at its end.
  std::optional<NoteElement> next();

 private:
  void read_command();
  void queue_rest(int length);
  void queue_note(std::uint32_t frequency, int length);
  std::uint32_t read_dotted_duration(int length);

  TuneState& state_;
  CommandReader reader_;
  // A note yields a tone and a silence; the silence waits here until asked for.
  std::array<NoteElement, 2> ready_{};
  std::size_t ready_count_ = 0;
  std::size_t ready_next_ = 0;
};

// The whole string read apart from running it: its elements in order (the state changes as
// run_tune_script would change it).
std::vector<NoteElement> tune_elements(TuneState& state, std::string_view script);

// Parses the whole string, queueing its notes and rests; waits when the queue is full. In the
// foreground returns as the last note begins; in the background as soon as all is queued.
void run_tune_script(Machine& machine, std::string_view script);

}  // namespace toly
