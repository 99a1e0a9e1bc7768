// The answers of the real game in its journal: each activity's answers with their fields, a
// journal killed in mid-play that opens with what came before, and practice that follows the
// child through the real binary (with the clock frozen, so that the letters are known).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "activities/practice.hpp"
#include "media/numbers.hpp"
#include "platform/journal/journal_store.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"
#include "support/journal_fixture.hpp"

namespace toly {
namespace {

using namespace toly::testing;

// What a row of the journal says, but for its moment.
struct Row {
  std::string activity;
  std::string asked;
  std::string given;
  bool right;
  bool first_try;
  int milliseconds;
};

std::vector<Row> rows_of(const std::string& path) {
  const JournalReading reading = read_journal(path, "");
  EXPECT_FALSE(reading.problem) << *reading.problem;
  std::vector<Row> rows;
  for (const JournalEntry& entry : reading.entries) {
    const Answer& answer = entry.answer;
    rows.push_back({std::string(journal_activity_name(answer.activity)),
                    std::string(1, static_cast<char>('A' + answer.asked - 1)), answer.given,
                    answer.right, answer.first_try, static_cast<int>(answer.milliseconds)});
  }
  return rows;
}

std::string clock_text(std::uint32_t hundredths) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", hundredths / 360000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string spaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "key space\n";
  return keys;
}

// One activity's question answered wrong, then right: the keys of each answer and what the
// journal should say of them.
struct Case {
  const char* activity;
  int selection;
  std::string asked;
  std::string wrong_keys;
  std::string wrong_given;
  std::string right_keys;
  std::string right_given;
};

std::string letter_text(int letter, bool capital) {
  return std::string(1, static_cast<char>((capital ? 'A' : 'a') + letter - 1));
}

Case letter_match_case(const char* activity, int selection, bool capitals_in_boxes) {
  RandomLetters random;
  const RandomLetters::Puzzle puzzle = random.letter_match_puzzle();
  const int wrong_box = puzzle.target_box % 3 + 1;
  const int to_target = (puzzle.target_box - wrong_box + 3) % 3;
  return {activity,
          selection,
          capital(puzzle.target()),
          spaces(wrong_box - 1) + "key enter\n",
          letter_text(puzzle.letters[static_cast<std::size_t>(wrong_box - 1)], capitals_in_boxes),
          spaces(to_target) + "key enter\n",
          letter_text(puzzle.target(), capitals_in_boxes)};
}

Case missing_case(const char* activity, int selection) {
  RandomLetters random;
  const int missing = random.first_letter() + 2;
  // A key that is no letter is no answer: nothing is kept of it.
  return {activity,
          selection,
          capital(missing),
          "key 5\nkey " + small(missing % 26 + 1) + "\n",
          small(missing % 26 + 1),
          "key " + capital(missing) + "\n",
          capital(missing)};
}

TEST(JournalAnswers, EachActivitysAnswersAreKeptWithTheirFields) {
  RandomLetters random;
  const int chase = random.chase_letter();
  const std::vector<Case> cases = {
      // An extended key is a wrong answer in KEY CHASE, kept as the codes of its text.
      {"key-chase", 2, capital(chase), "key up\n", "0x00 0x48", "key " + small(chase) + "\n",
       small(chase)},
      letter_match_case("down-up", 3, true),
      letter_match_case("up-down", 4, false),
      letter_match_case("shapes-capital", 5, true),
      letter_match_case("shapes-small", 6, false),
      missing_case("missing-small", 7),
      missing_case("missing-capital", 8),
  };
  constexpr int FIRST_WAIT_MS = 1200;
  constexpr int SECOND_WAIT_MS = 600;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.activity);
    HeadlessRun run("journal-answers");
    // The letters come from the frozen clock; the clock then runs, so that the answers' times
    // are the script's waits (the time of day has hundredths: within 10 ms and a step).
    const std::string script = enter_activity(test.selection) + "freeze off\nwait " +
                               std::to_string(FIRST_WAIT_MS) + "\n" + test.wrong_keys +
                               "idle\nwait " + std::to_string(SECOND_WAIT_MS) + "\n" +
                               test.right_keys + "idle\nkey esc\nidle\n";
    ASSERT_EQ(run.run(script, "--journal journal.sqlite3"), 3) << run.read("stderr.txt");
    EXPECT_EQ(run.read("stderr.txt"),
              "toly: the key script ended while the game was waiting for a key\n");
    const std::vector<Row> rows = rows_of((run.folder() / "journal.sqlite3").string());
    ASSERT_EQ(rows.size(), 2u);
    const Row& wrong = rows[0];
    const Row& right = rows[1];
    EXPECT_EQ(wrong.activity, test.activity);
    EXPECT_EQ(wrong.asked, test.asked);
    EXPECT_EQ(wrong.given, test.wrong_given);
    EXPECT_FALSE(wrong.right);
    EXPECT_TRUE(wrong.first_try);
    EXPECT_NEAR(wrong.milliseconds, FIRST_WAIT_MS, 20);
    EXPECT_EQ(right.activity, test.activity);
    EXPECT_EQ(right.asked, test.asked);
    EXPECT_EQ(right.given, test.right_given);
    EXPECT_TRUE(right.right);
    EXPECT_FALSE(right.first_try);
    EXPECT_NEAR(right.milliseconds, SECOND_WAIT_MS, 20);
    // The moment is the machine's wall clock, the child the family's journal.
    SqliteFile file((run.folder() / "journal.sqlite3").string());
    const std::int64_t now_ms = std::int64_t{std::time(nullptr)} * 1000;
    for (const std::string& when : file.column("SELECT when_ms FROM answers")) {
      EXPECT_LE(std::abs(std::stoll(when) - now_ms), 120'000) << when;
    }
    EXPECT_EQ(file.value("SELECT count(*) FROM answers WHERE child = ''"), "2");
  }
}

// KEY CHASE's rounds answered right at once, each after the jet: `letters` in turn. With
// `clocks`, each later round is asked at the time of day given for it (hundredths since
// midnight), as a running clock would differ from round to round; without, at the frozen one.
std::string chase_rounds(const std::vector<int>& letters,
                         const std::vector<std::uint32_t>& clocks = {}) {
  std::string script = enter_activity(2);
  for (std::size_t round = 0; round < letters.size(); ++round) {
    script += "key " + capital(letters[round]) + "\n";
    if (round + 1 < clocks.size()) script += "clock " + clock_text(clocks[round + 1]) + "\n";
    script += "idle\n";
  }
  return script;
}

TEST(JournalAnswers, AKillInMidPlayLeavesAJournalThatOpensWithTheAnswersBeforeIt) {
  RandomLetters random;
  std::vector<int> letters;
  for (int round = 0; round < 2000; ++round) letters.push_back(random.chase_letter());
  const std::string script = chase_rounds(letters);
  HeadlessRun run("journal-kill");
  run.write("script.txt", script);
  std::mt19937 delays(28);
  std::size_t largest = 0;
  int killed = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const std::filesystem::path journal = run.folder() / "journal.sqlite3";
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(journal.string() + suffix);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(run.folder().c_str()) != 0) ::_exit(100);
      ::execl(TOLY_BINARY, TOLY_BINARY, "--headless", "--journal", "journal.sqlite3", "--script",
              "script.txt", static_cast<char*>(nullptr));
      ::_exit(101);
    }
    // Sooner and later, for a build that starts slowly (the sanitizers') too.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + delays() % 60 + 20 * attempt));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A run that ended before its kill was not killed in mid-play; what it kept is checked all
    // the same.
    if (WIFSIGNALED(status)) ++killed;
    // Every row kept is whole and in turn: the first rounds of the script, each right at once.
    const std::vector<Row> rows = rows_of(journal.string());
    ASSERT_LE(rows.size(), letters.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].asked, capital(letters[i])) << "row " << i;
      ASSERT_EQ(rows[i].given, capital(letters[i]));
      ASSERT_TRUE(rows[i].right && rows[i].first_try);
    }
    largest = std::max(largest, rows.size());
    // The game opens it again as it is, without setting it aside, and adds to it.
    // (A kill before the journal was made leaves none, and the game makes it.)
    HeadlessRun again("journal-kill-again");
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (std::filesystem::exists(journal.string() + suffix)) {
        std::filesystem::copy(journal.string() + suffix,
                              again.folder() / ("journal.sqlite3" + std::string(suffix)));
      }
    }
    ASSERT_EQ(again.run(chase_rounds({letters[0]}), "--journal journal.sqlite3"), 3);
    EXPECT_EQ(again.read("stderr.txt"),
              "toly: the key script ended while the game was waiting for a key\n");
    EXPECT_EQ(rows_of((again.folder() / "journal.sqlite3").string()).size(), rows.size() + 1);
  }
  // Most runs were killed, some after answers were kept: in mid-play.
  EXPECT_GE(killed, 8);
  EXPECT_GT(largest, 0u);
}

// A journal of the family in which every letter but K and Q is known (found at the first try in
// its last four askings, on two days long past) and K and Q are being learnt.
void write_practice_fixture(const std::filesystem::path& path) {
  SqliteFile file(path.string());
  file.run(JOURNAL_SCHEMA_1);
  constexpr std::int64_t DAY_ONE_NOON = 1'709'294'400'000;  // 2024-03-01 12:00 UTC
  constexpr std::int64_t DAY_MS = 86'400'000;
  std::int64_t when = DAY_ONE_NOON;
  for (int day = 0; day < 2; ++day) {
    for (int asking = 0; asking < 2; ++asking) {
      for (int letter = 1; letter <= 26; ++letter) {
        const bool learning = letter == 11 || letter == 17;
        file.insert({when++, "", "key-chase", capital(letter), learning ? "x" : small(letter),
                     !learning, true, 1500});
      }
    }
    when = DAY_ONE_NOON + DAY_MS;
  }
}

// The letter each of `rounds` KEY CHASE rounds asked, from the journal's first-try rows.
std::vector<std::string> asked_letters(const std::string& path, std::size_t from) {
  std::vector<std::string> letters;
  const JournalReading reading = read_journal(path, "");
  for (std::size_t i = from; i < reading.entries.size(); ++i) {
    const Answer& answer = reading.entries[i].answer;
    if (answer.first_try)
      letters.push_back(std::string(1, static_cast<char>('A' + answer.asked - 1)));
  }
  return letters;
}

TEST(JournalAnswers, AdaptivePracticeAsksTheLettersBeingLearntFarMoreOftenAndTheSameEveryRun) {
  constexpr int ROUNDS = 200;
  constexpr std::size_t FIXTURE_ROWS = 4 * 26;
  // The rounds' letters, as the journal's letter states and the frozen clock's random numbers
  // give them, to answer each right at once.
  JournalHistory history;
  {
    HeadlessRun model("journal-practice-model");
    write_practice_fixture(model.folder() / "journal.sqlite3");
    history.entries = read_journal((model.folder() / "journal.sqlite3").string(), "").entries;
  }
  ASSERT_EQ(history.entries.size(), FIXTURE_ROWS);
  history.today = local_day({.when_ms = std::int64_t{std::time(nullptr)} * 1000});
  Practice practice(PracticeMode::ADAPTIVE, [&history] { return history; });
  // Each round from 2.5 to 8 seconds after the one before, from the frozen clock's 09:30, as a
  // child's pace differs from round to round (the game's generator, reseeded from the clock at
  // every round, would sweep the letters in turn under a clock that steps evenly).
  std::mt19937 pace(28);
  std::vector<std::uint32_t> clocks = {static_cast<std::uint32_t>(FROZEN_SECONDS * 100)};
  while (clocks.size() < static_cast<std::size_t>(ROUNDS)) {
    clocks.push_back(clocks.back() + 250 + static_cast<std::uint32_t>(pace() % 551));
  }
  RandomState random;
  std::vector<int> letters;
  for (int round = 0; round < ROUNDS; ++round) {
    reseed_random(random, seconds_from_hundredths(clocks[static_cast<std::size_t>(round)]));
    const int letter = practice.letter(random_unit(random));
    letters.push_back(letter);
    practice.note({.asked = letter, .given = capital(letter), .right = true, .first_try = true});
  }
  const std::string script = chase_rounds(letters, clocks);

  std::vector<std::vector<std::string>> runs;
  for (int run_number = 0; run_number < 2; ++run_number) {
    HeadlessRun run("journal-practice");
    write_practice_fixture(run.folder() / "journal.sqlite3");
    ASSERT_EQ(run.run(script, "--journal journal.sqlite3 --practice adaptive"), 3)
        << run.read("stderr.txt");
    const auto path = (run.folder() / "journal.sqlite3").string();
    runs.push_back(asked_letters(path, FIXTURE_ROWS));
    // Every round was answered right at once: the game asked what the script answered.
    SqliteFile file(path);
    EXPECT_EQ(file.value("SELECT count(*) FROM answers WHERE right = 1 AND first_try = 1 AND "
                         "id > " +
                         std::to_string(FIXTURE_ROWS)),
              std::to_string(ROUNDS));
  }
  ASSERT_EQ(runs[0].size(), static_cast<std::size_t>(ROUNDS));
  EXPECT_EQ(runs[0], runs[1]) << "the same journal and keys give the same letters";
  std::map<std::string, int> counts;
  for (const std::string& letter : runs[0]) ++counts[letter];
  int most_known = 0;
  for (const auto& [letter, count] : counts) {
    if (letter != "K" && letter != "Q") most_known = std::max(most_known, count);
  }
  // Each letter being learnt 6 times as likely as each known one: about 33 rounds each against
  // about 6 of a known letter.
  std::printf("K %d, Q %d, the most asked known letter %d of %d rounds\n", counts["K"], counts["Q"],
              most_known, ROUNDS);
  EXPECT_GE(counts["K"], 2 * most_known);
  EXPECT_GE(counts["Q"], 2 * most_known);
}

TEST(JournalAnswers, RandomPracticeWithAJournalAsksTheGamesOwnLetters) {
  RandomLetters random;
  std::vector<int> letters;
  for (int round = 0; round < 12; ++round) letters.push_back(random.chase_letter());
  HeadlessRun run("journal-random");
  write_practice_fixture(run.folder() / "journal.sqlite3");
  ASSERT_EQ(run.run(chase_rounds(letters), "--journal journal.sqlite3 --practice random"), 3);
  std::vector<std::string> expected;
  for (const int letter : letters) expected.push_back(capital(letter));
  EXPECT_EQ(asked_letters((run.folder() / "journal.sqlite3").string(), 4 * 26), expected);
}

}  // namespace
}  // namespace toly
