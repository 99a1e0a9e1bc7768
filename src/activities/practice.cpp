#include "activities/practice.hpp"

#include <algorithm>
#include <utility>

namespace toly {

Practice::Practice(PracticeMode mode, HistorySource history)
    : mode_(mode), history_(std::move(history)) {}

void Practice::note(const Answer& answer) {
  if (!adaptive()) return;
  if (!taken_) {
    waiting_.push_back(answer);
    return;
  }
  // Only a question's first answer is an asking of its letter, as in letter_askings.
  if (!answer.first_try || answer.asked < 1 || answer.asked > 26) return;
  const auto letter = static_cast<std::size_t>(answer.asked - 1);
  askings_[letter].push_back({.day = today_, .found = answer.right});
  // The states rise in their order: not yet seen, learning, known.
  boxes_[letter] = answer.right ? std::max(boxes_[letter], letter_state(askings_[letter]))
                                : LetterState::LEARNING;
}

void Practice::take_history() {
  if (taken_) return;
  JournalHistory history;
  if (history_) history = history_();
  askings_ = letter_askings(history.entries);
  for (std::size_t letter = 0; letter < boxes_.size(); ++letter) {
    boxes_[letter] = letter_state(askings_[letter]);
  }
  today_ = history.today;
  taken_ = true;
  for (const Answer& answer : std::exchange(waiting_, {})) note(answer);
}

std::array<LetterState, 26> Practice::states() {
  take_history();
  return boxes_;
}

int Practice::letter(float random_number) {
  return adaptive_letter(states(), random_number);
}

}  // namespace toly
