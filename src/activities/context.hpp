// What an activity is handed when the menu starts it: the machine, the shared images and
// caption control, the box cursor's place, the language with `say`, and the journal. It is a view
// of the program-wide variables; what the activity keeps for itself is in its own state struct.
#pragma once

#include <string_view>

#include "activities/program_state.hpp"

namespace toly {

class Context {
 public:
  explicit Context(ProgramState& program, int row_variant = 0);

  Machine& machine;
  CaptionControl& captions;
  // The one store of box cursors, and where the current one is put.
  BlockImage& box_image;
  float& box_x;
  float& box_y;
  BlockImage& jet_image;
  const Language& language;
  // Where each answer is kept; none: this run keeps no journal.
  AnswerJournal* journal;
  Practice& practice;
  // The variant the menu row starts the activity in.
  int variant;

  const Sentences& sentences() const { return language.sentences; }
  // Asks the platform to say `sentence` for `letter`, unless speech is off for this run: at once,
  // cutting what is being said, for what the child did; after it (SpeechTurn::AFTER) for what
  // the game's own progress brings.
  void say(std::string_view sentence, float letter = 0, SpeechTurn turn = SpeechTurn::CUT);
  // The same for a sentence of praise: each one takes the next wording in turn, whatever the
  // game's random numbers are.
  void say_praise(std::string_view sentence, float letter);
  // Keeps an answer: in the journal, when the run keeps one, and in the practice's letter states.
  // Never waits.
  void record(const Answer& answer);
  // The picture of `letter` at the Pen, captioned in the language (see draw_picture).
  void draw_picture(float letter);

 private:
  ProgramState& program_;
};

// The same `say` for the screens outside the activities (the menu, the quit question).
void say(ProgramState& program, std::string_view sentence, float letter = 0,
         SpeechTurn turn = SpeechTurn::CUT);

}  // namespace toly
