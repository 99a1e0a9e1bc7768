/*
 * Turns kept answers into a state for each letter, and those states into a weighted draw.
 * letter_states groups the entries with letter_askings and judges each group with letter_state;
 * adaptive_letter then takes the 26 states with one random number. Nothing is remembered between
 * calls and nothing is sorted, so the entries must come in oldest first.
 */
#include "activities/journal.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace toly {

std::string_view journal_activity_name(JournalActivity activity) {
  for (const JournalActivityName& entry : JOURNAL_ACTIVITY_NAMES) {
    if (entry.activity == activity) return entry.name;
  }
  return {};
}

std::optional<JournalActivity> journal_activity_named(std::string_view name) {
  for (const JournalActivityName& entry : JOURNAL_ACTIVITY_NAMES) {
    if (entry.name == name) return entry.activity;
  }
  return std::nullopt;
}

std::int64_t local_day(const JournalEntry& entry) {
  constexpr std::int64_t DAY_MS = 86'400'000;
  // 23:00 UTC on day 0 is 82,800,000 ms; an offset of 120 minutes makes it 90,000,000, which is
  // day 1.
  const std::int64_t local_ms = entry.when_ms + std::int64_t{entry.utc_offset_minutes} * 60'000;
  // Floor division: a moment before 1970 still falls on its own day.
  return local_ms >= 0 ? local_ms / DAY_MS : -((-local_ms + DAY_MS - 1) / DAY_MS);
}

std::string_view letter_state_name(LetterState state) {
  switch (state) {
    case LetterState::NOT_YET_SEEN:
      return "not yet seen";
    case LetterState::LEARNING:
      return "learning";
    case LetterState::KNOWN:
      return "known";
  }
  return {};
}

LetterState letter_state(std::span<const Asking> askings) {
  if (askings.empty()) return LetterState::NOT_YET_SEEN;
  // A letter with fewer than 4 askings is judged on those it has, so three finds over two days are
  // enough.
  const std::size_t window = std::min<std::size_t>(askings.size(), KNOWN_WINDOW);
  int finds = 0;
  std::set<std::int64_t> days;
  for (const Asking& asking : askings.last(window)) {
    if (!asking.found) continue;
    ++finds;
    days.insert(asking.day);
  }
  // Finds on days 10, 10 and 11 with one miss make KNOWN; four finds all on day 10 stay LEARNING,
  // as the set holds that day once.
  return finds >= KNOWN_FINDS && static_cast<int>(days.size()) >= KNOWN_DAYS
             ? LetterState::KNOWN
             : LetterState::LEARNING;
}

std::array<std::vector<Asking>, 26> letter_askings(std::span<const JournalEntry> entries) {
  std::array<std::vector<Asking>, 26> askings;
  for (const JournalEntry& entry : entries) {
    const Answer& answer = entry.answer;
    // Retries are left out, so a miss put right on the second try still counts as one asking not
    // found. The range check also guards the index below.
    if (!answer.first_try || answer.asked < 1 || answer.asked > 26) continue;
    askings[static_cast<std::size_t>(answer.asked - 1)].push_back(
        {.day = local_day(entry), .found = answer.right});
  }
  return askings;
}

std::array<LetterState, 26> letter_states(std::span<const JournalEntry> entries) {
  const auto askings = letter_askings(entries);
  std::array<LetterState, 26> states{};
  for (std::size_t letter = 0; letter < states.size(); ++letter) {
    states[letter] = letter_state(askings[letter]);
  }
  return states;
}

int practice_weight(LetterState state) {
  switch (state) {
    case LetterState::NOT_YET_SEEN:
      return NOT_YET_SEEN_WEIGHT;
    case LetterState::LEARNING:
      return LEARNING_WEIGHT;
    case LetterState::KNOWN:
      return KNOWN_WEIGHT;
  }
  // A value outside the enumerators still weighs something, so no letter drops out of the draw.
  return KNOWN_WEIGHT;
}

int adaptive_letter(const std::array<LetterState, 26>& states, float random_number) {
  int total = 0;
  for (const LetterState state : states) total += practice_weight(state);
  // In whole weights, so that the pick does not hang on how a sum of reals rounds.
  const double clamped = std::clamp(static_cast<double>(random_number), 0.0, 1.0);
  // A random number of 1 would give total itself, past the last letter, hence the min. With A and
  // B learning and the rest known, total is 36: 0.25 gives point 9, which A's 6 does not pass and
  // B's 12 does, so the answer is 2.
  const int point = std::min(total - 1, static_cast<int>(std::floor(clamped * total)));
  int reached = 0;
  for (std::size_t letter = 0; letter < states.size(); ++letter) {
    reached += practice_weight(states[letter]);
    if (point < reached) return static_cast<int>(letter) + 1;
  }
  return 26;
}

}  // namespace toly
