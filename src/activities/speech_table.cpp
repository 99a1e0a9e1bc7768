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
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

}  // namespace

std::string spoken_text(std::string_view sentence, float letter, const SpokenChoices& choices) {
  struct Blank {
    std::string_view name;
    std::string_view value;
    bool capital;
  };
  auto letter_name = [&choices](float number) {
    if (choices.letter_z == LetterZ::ZED && letter_index(number) == LETTER_NAMES.size() - 1) {
      return LETTER_Z_ZED;
    }
    return entry(LETTER_NAMES, number);
  };
  const std::string_view name = letter_name(letter);
  const std::string_view next = letter_name(letter + 1);
  const std::string_view word = entry(PICTURE_WORDS, letter);
  const std::string_view praise = PRAISE_WORDINGS[choices.praise % PRAISE_WORDINGS.size()];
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

void say(ProgramState& state, std::string_view sentence, float letter, SpeechTurn turn) {
  if (!state.speech) return;
  state.machine.platform->say(spoken_text(sentence, letter, {state.letter_z, state.praise_count}),
                              turn);
}

void say_praise(ProgramState& state, std::string_view sentence, float letter) {
  say(state, sentence, letter);
  ++state.praise_count;
}

}  // namespace toly
