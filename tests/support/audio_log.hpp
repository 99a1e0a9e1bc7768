// The headless driver's audio log read back: one element a line, "TICK tone HZ TICKS" or
// "TICK rest 0 TICKS", as the player starts it.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "media/tune_script.hpp"

namespace toly::testing {

struct LoggedElement {
  std::uint64_t tick;
  std::string kind;
  std::uint32_t frequency;
  std::uint32_t duration;
};

inline std::vector<LoggedElement> read_log(const std::string& text) {
  std::vector<LoggedElement> elements;
  std::istringstream in(text);
  for (LoggedElement e; in >> e.tick >> e.kind >> e.frequency >> e.duration;) elements.push_back(e);
  return elements;
}

// The elements that tune strings give, read one after another with the player's state carried.
template <typename Strings>
void append_elements(std::vector<NoteElement>& elements, TuneState& state, const Strings& tunes) {
  for (const std::string_view tune : tunes) {
    for (const NoteElement& element : tune_elements(state, tune)) elements.push_back(element);
  }
}

inline bool same_element(const LoggedElement& logged, const NoteElement& element) {
  const bool tone = element.kind == NoteElement::Kind::TONE;
  return logged.kind == (tone ? "tone" : "rest") && logged.frequency == element.frequency &&
         logged.duration == element.duration;
}

}  // namespace toly::testing
