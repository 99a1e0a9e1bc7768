/*
 * Turns a sentence template into finished text by replacing its brace-marked blanks. Both public
 * forms run through the same scan and differ only in how a letter appears: as its name in the
 * language for the voice, or as a single capital for the reader. Helpers look up each value by the
 * letter's index and yield empty text when there is none, so a bad letter leaves gaps, not an
 * error. Nothing is kept between calls; the praise turn comes from the caller.
 */
#include "activities/speech_table.hpp"

#include <optional>

#include "art/letter_number.hpp"

namespace toly {
namespace {

// The other name replaces only the last entry of the language's list, and the result is a view
// into `language`, which must outlive it.
std::string_view letter_name(const Language& language, float letter, LetterZ letter_z) {
  const std::optional<std::size_t> index = letter_index(letter);
  if (!index) return {};
  if (letter_z == LetterZ::ZED && *index == language.letter_names.size() - 1) {
    return language.letter_z_zed;
  }
  return language.letter_names[*index];
}

std::string_view picture_word(const Language& language, float letter) {
  const std::optional<std::size_t> index = letter_index(letter);
  return index ? language.letters[*index].word : std::string_view();
}

// The letter itself, as a reader reads it: its capital.
std::string_view letter_shown(float letter) {
  static constexpr std::string_view CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::optional<std::size_t> index = letter_index(letter);
  return index ? CAPITALS.substr(*index, 1) : std::string_view();
}

// Only a first byte from a to z changes, so "zee" becomes "Zee" and accented letters stay as they
// are.
std::string with_capital(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

// The sentence filled in, its letters said by name or written as letters.
std::string filled(const Language& language, std::string_view sentence, float letter,
                   const SpokenChoices& choices, bool letters_written) {
  struct Blank {
    std::string_view name;
    std::string_view value;
    bool capital;
  };
  const std::string_view name =
      letters_written ? letter_shown(letter) : letter_name(language, letter, choices.letter_z);
  // For letter 26 this asks for 27, which has no index, so the blank is filled with nothing.
  const std::string_view next = letters_written
                                    ? letter_shown(letter + 1)
                                    : letter_name(language, letter + 1, choices.letter_z);
  const std::string_view word = picture_word(language, letter);
  const std::span<const std::string_view> wordings = language.praise_wordings;
  // The empty check also prevents a modulo by zero; with three wordings, turn 4 picks index 1.
  const std::string_view praise =
      wordings.empty() ? std::string_view() : wordings[choices.praise % wordings.size()];
  const std::array<Blank, 7> blanks = {{
      {"{letter}", name, false},
      {"{Letter}", name, true},
      {"{next}", next, false},
      {"{Next}", next, true},
      {"{word}", word, false},
      {"{Word}", word, true},
      {"{Praise}", praise, false},
  }};
  std::string out;
  std::size_t at = 0;
  // One pass from left to right: inserted values are not scanned again, and a brace that starts no
  // known blank is copied as it stands.
  while (at < sentence.size()) {
    bool filled = false;
    if (sentence[at] == '{') {
      for (const Blank& blank : blanks) {
        if (sentence.substr(at, blank.name.size()) == blank.name) {
          out += blank.capital ? with_capital(blank.value) : std::string(blank.value);
          at += blank.name.size();
          filled = true;
          break;
        }
      }
    }
    if (!filled) out += sentence[at++];
  }
  return out;
}

}  // namespace

std::string spoken_text(const Language& language, std::string_view sentence, float letter,
                        const SpokenChoices& choices) {
  return filled(language, sentence, letter, choices, false);
}

std::string written_text(const Language& language, std::string_view sentence, float letter,
                         const SpokenChoices& choices) {
  return filled(language, sentence, letter, choices, true);
}

std::string spoken_text(std::string_view sentence, float letter, const SpokenChoices& choices) {
  return spoken_text(english(), sentence, letter, choices);
}

}  // namespace toly
