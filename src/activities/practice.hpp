// The practice of one run: how the letter of a round is chosen (at random, as the game always
// did, or adaptive, from what the journal says of each letter), and the letter states kept
// current with every answer of the run. The journal's answers from before the run are read off
// the game's thread; the game takes them at its first adaptive pick, so that the same journal
// and the same keys always give the same letters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "activities/journal.hpp"

namespace toly {

// What the journal held of the child when the run began, and the day the run began on (local
// days since 1970-01-01). Every answer of the run counts as given on that day.
struct JournalHistory {
  std::vector<JournalEntry> entries;
  std::int64_t today = 0;
};

// The letters sit in the three Leitner boxes of adaptive_letter. The run begins with each letter
// in the box of its state in the journal (letter_state); then, as the cards of a Leitner box
// move, a miss at the first try puts the letter in the learning box, and a find at the first try
// leaves it in its box or moves it up to the one the known rule gives now. So a letter known
// from earlier days stays known through a run in which it is found over and over (the known rule
// alone, which asks for finds on two days among the last four askings, would count those finds
// of one afternoon as learning it again); the journal's picture keeps the rule as it is.
class Practice {
 public:
  // Waits for the history if it is not read yet; called once, at the first adaptive pick.
  using HistorySource = std::function<JournalHistory()>;

  Practice() = default;
  // Adaptive practice from `history` (none: no answers before this run).
  Practice(PracticeMode mode, HistorySource history);

  bool adaptive() const { return mode_ == PracticeMode::ADAPTIVE; }
  // Keeps the letter states current with an answer of this run. Never waits.
  void note(const Answer& answer);
  // The letter to ask, 1 (A) to 26 (Z), with adaptive_letter's weights, for one random number of
  // the game's generator.
  int letter(float random_number);
  // The boxes as the next pick sees them.
  std::array<LetterState, 26> states();

 private:
  void take_history();

  PracticeMode mode_ = PracticeMode::RANDOM;
  HistorySource history_;
  bool taken_ = false;
  std::int64_t today_ = 0;
  std::array<std::vector<Asking>, 26> askings_{};
  std::array<LetterState, 26> boxes_{};
  // The answers noted before the history was taken, in turn.
  std::vector<Answer> waiting_;
};

}  // namespace toly
