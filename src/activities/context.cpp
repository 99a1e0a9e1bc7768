/*
 * Binds an activity to the program's state by reference, so what it changes there outlasts it, and
 * the ProgramState must outlive the Context. Speech from activities and from other screens ends in
 * the free say, where the speech setting is checked. Answers pass on to the journal and the
 * practice.
 */
#include "activities/context.hpp"

#include <optional>

#include "art/letter_number.hpp"
#include "art/picture_catalogue.hpp"

namespace toly {

Context::Context(ProgramState& program, int row_variant)
    : machine(program.machine),
      captions(program.captions),
      box_image(program.box_image),
      box_x(program.box_x),
      box_y(program.box_y),
      jet_image(program.jet_image),
      language(program.spoken_language()),
      journal(program.journal),
      practice(program.practice),
      variant(row_variant),
      program_(program) {}

void Context::say(std::string_view sentence, float letter, SpeechTurn turn) {
  toly::say(program_, sentence, letter, turn);
}

void Context::say_praise(std::string_view sentence, float letter) {
  say(sentence, letter);
  // Raised after the sentence is built, so this praise uses the old count; it moves on with speech
  // off too.
  ++program_.praise_count;
}

void Context::record(const Answer& answer) {
  if (journal) journal->record(answer);
  practice.note(answer);
}

void Context::draw_picture(float letter) {
  const std::optional<std::size_t> index = letter_index(letter);
  // A letter without an index gets an empty caption instead of reading outside the table.
  const std::string_view caption = index ? language.letters[*index].caption : std::string_view();
  toly::draw_picture(machine.screen, captions, letter, caption);
}

void say(ProgramState& program, std::string_view sentence, float letter, SpeechTurn turn) {
  if (!program.speech) return;
  // One set of choices for both texts, so the spoken and the written praise have the same wording.
  const SpokenChoices choices{program.letter_z, program.praise_count};
  program.machine.platform->say_written(
      spoken_text(program.spoken_language(), sentence, letter, choices),
      written_text(program.spoken_language(), sentence, letter, choices), turn);
}

}  // namespace toly
