// The practice of one run: the boxes its letters start in, how the run's answers move them, and
// the answers of the run that come before the journal's are read.
#include "activities/practice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toly {
namespace {

constexpr std::int64_t DAY_MS = 86'400'000;

// Answers to K of the journal: "1+" found at the first try on day 1, "2-" missed on day 2.
std::vector<JournalEntry> k_history(std::initializer_list<const char*> marks) {
  std::vector<JournalEntry> entries;
  for (const char* mark : marks) {
    entries.push_back(
        {.when_ms = (mark[0] - '0') * DAY_MS + 1000,
         .answer = {.asked = 11, .given = "k", .right = mark[1] == '+', .first_try = true}});
  }
  return entries;
}

struct BoxCase {
  const char* what;
  std::vector<JournalEntry> history;
  // The run's answers to K at the first try, in turn: true found.
  std::vector<bool> answers;
  LetterState box;
};

TEST(Practice, TheRunsAnswersMoveALetterBetweenTheBoxes) {
  const std::vector<BoxCase> cases = {
      {"never asked", {}, {}, LetterState::NOT_YET_SEEN},
      {"known from the journal", k_history({"1+", "1+", "2+"}), {}, LetterState::KNOWN},
      {"known, found again and again today",
       k_history({"1+", "1+", "2+"}),
       {true, true, true, true, true},
       LetterState::KNOWN},
      {"known, missed today", k_history({"1+", "1+", "2+"}), {true, false}, LetterState::LEARNING},
      {"learning, found today after finds of earlier days",
       k_history({"1-", "1+", "2+"}),
       {true},
       LetterState::KNOWN},
      {"found only today, however often", {}, {true, true, true, true}, LetterState::LEARNING},
      {"never asked, missed", {}, {false}, LetterState::LEARNING},
  };
  for (const BoxCase& test : cases) {
    SCOPED_TRACE(test.what);
    Practice practice(PracticeMode::ADAPTIVE,
                      [&test] { return JournalHistory{.entries = test.history, .today = 10}; });
    for (const bool found : test.answers) {
      practice.note({.asked = 11, .given = found ? "k" : "x", .right = found, .first_try = true});
      // An answer after a miss is no asking: it moves nothing.
      practice.note({.asked = 11, .given = "k", .right = true, .first_try = false});
    }
    EXPECT_EQ(practice.states()[10], test.box);
    // Every other letter is as the journal left it: never asked.
    EXPECT_EQ(practice.states()[0], LetterState::NOT_YET_SEEN);
  }
}

TEST(Practice, AnswersBeforeTheFirstPickWaitForTheJournalAndRandomPracticeReadsNothing) {
  int reads = 0;
  Practice adaptive(PracticeMode::ADAPTIVE, [&reads] {
    ++reads;
    return JournalHistory{.entries = k_history({"1+", "1+", "2+"}), .today = 10};
  });
  adaptive.note({.asked = 11, .given = "x", .right = false, .first_try = true});
  EXPECT_EQ(reads, 0) << "a note never waits for the journal";
  // Taken after the journal's answers: the miss of today moves K down from known.
  EXPECT_EQ(adaptive.states()[10], LetterState::LEARNING);
  adaptive.letter(0.5f);
  EXPECT_EQ(reads, 1);

  Practice random(PracticeMode::RANDOM, [&reads] {
    ++reads;
    return JournalHistory{};
  });
  random.note({.asked = 11, .given = "k", .right = true, .first_try = true});
  EXPECT_FALSE(random.adaptive());
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace toly
