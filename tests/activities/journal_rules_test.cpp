// The journal's rules as the game sees them: when a letter is known, and how adaptive practice
// draws the letter of a round from the game's own random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "activities/journal.hpp"
#include "media/numbers.hpp"

namespace toly {
namespace {

// An asking written as the day and whether it was found: "1+" found on day 1, "2-" missed on 2.
std::vector<Asking> askings(std::initializer_list<const char*> marks) {
  std::vector<Asking> list;
  for (const char* mark : marks) list.push_back({.day = mark[0] - '0', .found = mark[1] == '+'});
  return list;
}

struct KnownCase {
  const char* what;
  std::vector<Asking> askings;
  LetterState state;
};

TEST(KnownRule, AsTableOfCases) {
  const std::vector<KnownCase> cases = {
      {"never asked", {}, LetterState::NOT_YET_SEEN},
      {"asked once, found", askings({"1+"}), LetterState::LEARNING},
      {"asked once, missed", askings({"1-"}), LetterState::LEARNING},
      {"found three times on one day", askings({"1+", "1+", "1+"}), LetterState::LEARNING},
      {"found four times on one day", askings({"1+", "1+", "1+", "1+"}), LetterState::LEARNING},
      {"found three times over two days", askings({"1+", "1+", "2+"}), LetterState::KNOWN},
      {"three of four over two days", askings({"1+", "1-", "2+", "2+"}), LetterState::KNOWN},
      {"two of four", askings({"1+", "1-", "2-", "2+"}), LetterState::LEARNING},
      {"the two days only among the misses", askings({"1-", "2+", "2+", "2+"}),
       LetterState::LEARNING},
      {"an old miss falls out of the last four", askings({"1-", "1+", "2+", "2+", "3+"}),
       LetterState::KNOWN},
      {"known once, two new misses", askings({"1+", "2+", "2+", "3-", "3-"}),
       LetterState::LEARNING},
      {"known once, one new miss", askings({"1+", "2+", "2+", "3+", "3-"}), LetterState::KNOWN},
      {"old finds do not count beyond the last four",
       askings({"1+", "2+", "3+", "4+", "5-", "5-", "6+", "6+"}), LetterState::LEARNING},
  };
  for (const KnownCase& known : cases) {
    EXPECT_EQ(letter_state(known.askings), known.state) << known.what;
  }
}

JournalEntry entry(int asked, bool right, bool first_try, std::int64_t day, int offset = 0) {
  return {.when_ms = day * 86'400'000 + 12 * 3'600'000,
          .utc_offset_minutes = offset,
          .child = "",
          .answer = {.activity = JournalActivity::KEY_CHASE,
                     .asked = asked,
                     .given = right ? std::string(1, static_cast<char>('A' + asked - 1)) : "1",
                     .right = right,
                     .first_try = first_try,
                     .milliseconds = 1000}};
}

TEST(KnownRule, OnlyTheFirstAnswerToAQuestionIsAnAsking) {
  // B is missed at the first try each day and found at the second: never found at the first try.
  std::vector<JournalEntry> entries;
  for (int day = 1; day <= 4; ++day) {
    entries.push_back(entry(2, false, true, day));
    entries.push_back(entry(2, true, false, day));
    entries.push_back(entry(1, true, true, day));
  }
  const auto states = letter_states(entries);
  EXPECT_EQ(states[0], LetterState::KNOWN);
  EXPECT_EQ(states[1], LetterState::LEARNING);
  EXPECT_EQ(states[2], LetterState::NOT_YET_SEEN);
  EXPECT_EQ(letter_askings(entries)[1].size(), 4u);
}

TEST(KnownRule, DaysAreTheLocalDaysTheAnswersWerePlayedOn) {
  // 23:30 UTC and 00:30 UTC the next day: one day in UTC+2, two days in UTC.
  JournalEntry late = entry(1, true, true, 10);
  late.when_ms = 10 * 86'400'000LL + 23 * 3'600'000 + 30 * 60'000;
  JournalEntry early = late;
  early.when_ms += 3'600'000;
  EXPECT_EQ(local_day(late), 10);
  EXPECT_EQ(local_day(early), 11);
  late.utc_offset_minutes = early.utc_offset_minutes = 120;
  EXPECT_EQ(local_day(late), 11);
  EXPECT_EQ(local_day(early), 11);
  late.utc_offset_minutes = -600;
  EXPECT_EQ(local_day(late), 10);
}

// Every letter known but K and Q, which are being learnt.
std::array<LetterState, 26> all_known_but_k_and_q() {
  std::array<LetterState, 26> states{};
  states.fill(LetterState::KNOWN);
  states['K' - 'A'] = LetterState::LEARNING;
  states['Q' - 'A'] = LetterState::LEARNING;
  return states;
}

// 200 rounds, each drawing its number from the game's generator after reseeding it from a time
// of day, as a round does.
std::vector<int> two_hundred_picks(const std::array<LetterState, 26>& states) {
  RandomState random;
  std::vector<int> picks;
  for (int round = 0; round < 200; ++round) {
    reseed_random(random, 36000.0 + round * 7.31);
    picks.push_back(adaptive_letter(states, random_unit(random)));
  }
  return picks;
}

TEST(AdaptivePractice, LettersBeingLearntComeFarMoreOftenThanKnownOnes) {
  const std::vector<int> picks = two_hundred_picks(all_known_but_k_and_q());
  std::array<int, 27> counts{};
  for (const int letter : picks) {
    ASSERT_GE(letter, 1);
    ASSERT_LE(letter, 26);
    ++counts[static_cast<std::size_t>(letter)];
  }
  const int k = counts['K' - 'A' + 1];
  const int q = counts['Q' - 'A' + 1];
  int most_of_a_known = 0;
  for (int letter = 1; letter <= 26; ++letter) {
    if (letter != 'K' - 'A' + 1 && letter != 'Q' - 'A' + 1) {
      most_of_a_known = std::max(most_of_a_known, counts[static_cast<std::size_t>(letter)]);
    }
  }
  // The weights give each of K and Q 6 / 36 of the rounds (33 of 200), a known letter 1 / 36 (6).
  std::printf("200 rounds: K %d, Q %d, the most of any known letter %d\n", k, q, most_of_a_known);
  EXPECT_GE(k, 2 * most_of_a_known);
  EXPECT_GE(q, 2 * most_of_a_known);
  EXPECT_GE(k + q, 40);
}

TEST(AdaptivePractice, TheSameStatesAndNumbersGiveTheSameLetters) {
  EXPECT_EQ(two_hundred_picks(all_known_but_k_and_q()), two_hundred_picks(all_known_but_k_and_q()));
}

TEST(AdaptivePractice, TheWeightsCoverTheWholeRangeOfRandomNumbers) {
  std::array<LetterState, 26> states{};
  states.fill(LetterState::NOT_YET_SEEN);
  EXPECT_EQ(adaptive_letter(states, 0.0f), 1);
  EXPECT_EQ(adaptive_letter(states, 0.5f), 14);
  EXPECT_EQ(adaptive_letter(states, 0.99999994f), 26);
  // Z alone learning: the last 6 of 106 weights are Z's.
  states[25] = LetterState::LEARNING;
  EXPECT_EQ(adaptive_letter(states, 99.5f / 106), 25);
  EXPECT_EQ(adaptive_letter(states, 100.5f / 106), 26);
  // A number outside [0, 1) still gives a letter.
  EXPECT_EQ(adaptive_letter(states, 1.0f), 26);
  EXPECT_EQ(adaptive_letter(states, -0.5f), 1);
}

}  // namespace
}  // namespace toly
