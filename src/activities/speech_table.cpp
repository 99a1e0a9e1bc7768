/*
 * Turns a sentence template and a letter number into the text that is spoken: table entries are
 * looked up first, then copied into the blanks in one pass, and the result goes to the platform.
 * For letter 11, "{Letter}. {Word}." becomes "Kay. Key."
 */
#include "activities/speech_table.hpp"

#include <optional>

#include "art/letter_number.hpp"
#include "media/machine.hpp"

namespace toly {
namespace {

std::string_view entry(const std::array<std::string_view, 26>& table, float letter) {
  const std::optional<std::size_t> index = letter_index(letter);
  return index ? table[*index] : std::string_view();
}

std::string with_capital(std::string_view text) {
  std::string out(text);
  // Only a first character from a to z is shifted, as 'k' (107) to 'K' (75); empty text stays
  // empty.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

}  // namespace

std::string spoken_text(std::string_view sentence, float letter) {
  struct Blank {
    std::string_view name;
    std::string_view value;
    bool capital;
  };
  const std::string_view name = entry(LETTER_NAMES, letter);
  // After Z this looks up 27, which has no entry, so {next} is filled with nothing.
  const std::string_view next = entry(LETTER_NAMES, letter + 1);
  const std::string_view word = entry(PICTURE_WORDS, letter);
  const std::array<Blank, 6> blanks = {{
      {"{letter}", name, false},
      {"{Letter}", name, true},
      {"{next}", next, false},
      {"{Next}", next, true},
      {"{word}", word, false},
      {"{Word}", word, true},
  }};
  std::string out;
  std::size_t at = 0;
  while (at < sentence.size()) {
    bool filled = false;
    if (sentence[at] == '{') {
      for (const Blank& blank : blanks) {
        // Near the end substr returns a shorter piece, which cannot equal the name.
        if (sentence.substr(at, blank.name.size()) == blank.name) {
          out += blank.capital ? with_capital(blank.value) : std::string(blank.value);
          at += blank.name.size();
          filled = true;
          break;
        }
      }
    }
    // A brace that opens no known blank is copied like other text, so each turn moves forward.
    if (!filled) out += sentence[at++];
  }
  return out;
}

void say(ProgramState& state, std::string_view sentence, float letter) {
  if (!state.speech) return;
  state.machine.platform->say(spoken_text(sentence, letter));
}

}  // namespace toly
