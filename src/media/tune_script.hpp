// The tune-command language: notes, rests, lengths, tempo, octave, articulation and foreground or
// background playing, turned into tone and silence elements for the note queue.
#pragma once

#include <string_view>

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

// Parses the whole string, queueing its notes and rests; waits when the queue is full. In the
// foreground returns as the last note begins; in the background as soon as all is queued.
void run_tune_script(Machine& machine, std::string_view script);

}  // namespace toly
