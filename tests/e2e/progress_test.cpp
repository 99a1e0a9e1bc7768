// The parent's picture from the real program: `toly --progress` of a journal made by hand prints
// the table it should, `--csv` every answer, and `--progress-picture` colours each letter by its
// state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/journal/progress_report.hpp"
#include "support/headless_run.hpp"
#include "support/journal_fixture.hpp"
#include "support/png_file.hpp"

namespace toly {
namespace {

using testing::FixtureRow;
using testing::HeadlessRun;
using testing::SqliteFile;

// Runs the real program on a small SQLite journal and compares what it prints or draws with
// results worked out by hand from the rows. make_fixture writes the rows, with times built by
// at(), and the tests that need them call it on their own run folder before starting the program.
// The rows and EXPECTED_TABLE hang together: changing an answer or a time means working out the
// counts, mix-ups and minutes again.
constexpr std::int64_t MARCH_FIRST_2026_MS = 1'772'323'200'000;  // 00:00 UTC

// Milliseconds since 1970 for a UTC time on a day of March 2026. Days count from 1, hence day - 1:
// at(3, 9, 20, 0) adds 172,800,000 + 32,400,000 + 1,200,000 ms, which the CSV test reads back as
// 2026-03-03 09:20:00.
std::int64_t at(int day, int hour, int minute, int second) {
  return MARCH_FIRST_2026_MS + (day - 1) * 86'400'000LL + hour * 3'600'000LL + minute * 60'000LL +
         second * 1000LL;
}

// Three days of Ann's play (and one answer of Bob's): A found at the first try three times over
// two days; B taken for D, P for Q, M for W and Z for S before being found; C found once.
void make_fixture(const std::filesystem::path& path) {
  // The first journals kept no offset from UTC: their days are the machine's, here UTC's.
  ::setenv("TZ", "UTC", 1);
  SqliteFile file(path.string());
  file.run(testing::JOURNAL_SCHEMA_1);
  // The fields follow the CSV heading, from the time to the milliseconds. A question first
  // answered wrongly takes two rows, the miss with first_try true and the right answer with
  // first_try false, so B's six rows are three questions.
  const std::vector<FixtureRow> rows = {
      {at(1, 10, 0, 0), "Ann", "key-chase", "A", "A", true, true, 3000},
      {at(1, 10, 0, 20), "Ann", "key-chase", "B", "d", false, true, 4000},
      {at(1, 10, 0, 30), "Ann", "key-chase", "B", "b", true, false, 2000},
      {at(1, 10, 1, 0), "Ann", "up-down", "A", "a", true, true, 1000},
      {at(2, 17, 0, 0), "Ann", "down-up", "A", "A", true, true, 2500},
      {at(2, 17, 0, 40), "Ann", "key-chase", "B", "d", false, true, 3000},
      {at(2, 17, 1, 0), "Ann", "key-chase", "B", "B", true, false, 1000},
      {at(2, 17, 2, 0), "Ann", "shapes-small", "P", "q", false, true, 3000},
      {at(2, 17, 2, 10), "Ann", "shapes-small", "P", "p", true, false, 1000},
      {at(3, 9, 0, 0), "Ann", "missing-small", "B", "d", false, true, 5000},
      {at(3, 9, 0, 5), "Ann", "missing-small", "B", "b", true, false, 1000},
      {at(3, 9, 1, 0), "Ann", "key-chase", "P", "Q", false, true, 1000},
      {at(3, 9, 1, 30), "Ann", "key-chase", "P", "p", true, false, 1000},
      {at(3, 9, 2, 0), "Ann", "shapes-capital", "M", "W", false, true, 1000},
      {at(3, 9, 2, 10), "Ann", "shapes-capital", "M", "M", true, false, 1000},
      {at(3, 9, 3, 0), "Ann", "missing-capital", "Z", "S", false, true, 1000},
      {at(3, 9, 3, 10), "Ann", "missing-capital", "Z", "Z", true, false, 1000},
      {at(3, 9, 20, 0), "Bob", "key-chase", "E", "e", true, true, 1000},
      {at(3, 9, 30, 0), "Ann", "key-chase", "C", "c", true, true, 6000},
  };
  for (const FixtureRow& row : rows) file.insert(row);
}

// "asked" counts the rows marked as a first try, and "first try" those of them that were right. D,
// given only as a wrong answer, stays not yet seen, as does E, which only Bob was asked. q and Q
// for P add up to one mix-up; S for Z also happened once, but only three mix-ups are listed. The
// fourteen days end at the --until date, and 63, 132.5 and 201 s print as 1, 2 and 3 minutes.
constexpr const char* EXPECTED_TABLE =
    "TOL'Y's journal of Ann: 18 answers kept\n"
    "\n"
    "letter  asked  first try  last seen   state\n"
    "A           3          3  2026-03-02  known\n"
    "B           3          0  2026-03-03  learning\n"
    "C           1          1  2026-03-03  learning\n"
    "D           0          0  -           not yet seen\n"
    "E           0          0  -           not yet seen\n"
    "F           0          0  -           not yet seen\n"
    "G           0          0  -           not yet seen\n"
    "H           0          0  -           not yet seen\n"
    "I           0          0  -           not yet seen\n"
    "J           0          0  -           not yet seen\n"
    "K           0          0  -           not yet seen\n"
    "L           0          0  -           not yet seen\n"
    "M           1          0  2026-03-03  learning\n"
    "N           0          0  -           not yet seen\n"
    "O           0          0  -           not yet seen\n"
    "P           2          0  2026-03-03  learning\n"
    "Q           0          0  -           not yet seen\n"
    "R           0          0  -           not yet seen\n"
    "S           0          0  -           not yet seen\n"
    "T           0          0  -           not yet seen\n"
    "U           0          0  -           not yet seen\n"
    "V           0          0  -           not yet seen\n"
    "W           0          0  -           not yet seen\n"
    "X           0          0  -           not yet seen\n"
    "Y           0          0  -           not yet seen\n"
    "Z           1          0  2026-03-03  learning\n"
    "\n"
    "The commonest mix-ups:\n"
    "  D for B: 3 times\n"
    "  Q for P: 2 times\n"
    "  W for M: 1 time\n"
    "\n"
    "Minutes played a day, the last two weeks:\n"
    "  2026-02-18  0\n"
    "  2026-02-19  0\n"
    "  2026-02-20  0\n"
    "  2026-02-21  0\n"
    "  2026-02-22  0\n"
    "  2026-02-23  0\n"
    "  2026-02-24  0\n"
    "  2026-02-25  0\n"
    "  2026-02-26  0\n"
    "  2026-02-27  0\n"
    "  2026-02-28  0\n"
    // 3 s before the first answer, then 20 + 10 + 30 s: 63 s.
    "  2026-03-01  1\n"
    // 2.5 + 40 + 20 + 60 + 10 s.
    "  2026-03-02  2\n"
    // 5 + 5 + 55 + 30 + 30 + 10 + 50 + 10 s, and C's 6 s after a pause of over five minutes.
    "  2026-03-03  3\n";

TEST(Progress, OfAFixtureJournalPrintsTheExpectedTableForTheChildNamed) {
  HeadlessRun run("progress");
  // This call also sets TZ in this process, which the programs started below inherit, so it has to
  // come first.
  make_fixture(run.folder() / "journal.sqlite3");
  ASSERT_EQ(
      run.run_arguments("--progress --journal journal.sqlite3 --child Ann --until 2026-03-03"), 0)
      << run.read("stderr.txt");
  EXPECT_EQ(run.read("stdout.txt"), EXPECTED_TABLE);
  EXPECT_EQ(run.read("stderr.txt"), "");

  // The same child from the settings file; and the shared journal, which holds none of these.
  run.write("settings.conf", "child = Ann\n");
  ASSERT_EQ(run.run_arguments("--settings settings.conf --progress --journal journal.sqlite3 "
                              "--until 2026-03-03"),
            0);
  EXPECT_EQ(run.read("stdout.txt"), EXPECTED_TABLE);
  ASSERT_EQ(run.run_arguments("--progress --journal journal.sqlite3 --until 2026-03-03"), 0);
  // These 34 characters are the heading, an empty line and the l of the column titles, so the
  // table is still printed when no answer matches.
  EXPECT_EQ(run.read("stdout.txt").substr(0, 34), "TOL'Y's journal: 0 answers kept\n\nl");
}

TEST(Progress, AsCsvHoldsEveryAnswerOfTheChild) {
  HeadlessRun run("progress");
  make_fixture(run.folder() / "journal.sqlite3");
  ASSERT_EQ(run.run_arguments("--progress --csv --journal journal.sqlite3 --child Bob"), 0);
  // Unlike the table, the CSV keeps the answer in the case it was stored in, here a small e.
  EXPECT_EQ(run.read("stdout.txt"),
            "date,time,child,activity,asked,answer,right,first_try,milliseconds\n"
            "2026-03-03,09:20:00,Bob,key-chase,E,e,yes,yes,1000\n");
}

TEST(Progress, AnUnreadableJournalOrABadDateIsSaidAndNothingPrinted) {
  HeadlessRun run("progress");
  // A SQLite database begins with a fixed header string, so this file exists but is no database.
  run.write("junk.sqlite3", std::string(4096, 'j'));
  EXPECT_EQ(run.run_arguments("--progress --journal junk.sqlite3"), 1);
  EXPECT_NE(run.read("stderr.txt").find("cannot be read"), std::string::npos);
  EXPECT_EQ(run.read("stdout.txt"), "");
  // February has no 30th. The journal is the unreadable one again, so status 2 instead of 1 shows
  // that the bad date decides the outcome.
  EXPECT_EQ(run.run_arguments("--progress --journal junk.sqlite3 --until 2026-02-30"), 2);
  EXPECT_EQ(run.read("stdout.txt"), "");
}

TEST(Progress, ThePictureColoursEachLetterByItsStateWithTheMixUpsBeneath) {
  HeadlessRun run("progress");
  make_fixture(run.folder() / "journal.sqlite3");
  ASSERT_EQ(run.run_arguments("--progress-picture ann.png --journal journal.sqlite3 --child Ann"),
            0)
      << run.read("stderr.txt");
  const auto picture = testing::read_png_pixels(run.folder() / "ann.png", PNG_FORMAT_RGB);
  // The size has to hold before a pixel is sampled: colour_at takes SCREEN_WIDTH as the row length
  // and checks no bounds.
  ASSERT_EQ(picture.width, SCREEN_WIDTH);
  ASSERT_EQ(picture.height, SCREEN_HEIGHT);
  auto colour_at = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * SCREEN_WIDTH + x) * 3;
    return std::array<int, 3>{picture.bytes[at], picture.bytes[at + 1], picture.bytes[at + 2]};
  };
  auto rgb = [](int colour_number) {
    const Rgb colour = standard_colour(colour_number);
    return std::array<int, 3>{colour.red, colour.green, colour.blue};
  };
  struct Chosen {
    char letter;
    LetterState state;
  };
  // One letter for each state: A was right at the first try three times, P was missed first both
  // times, and E was asked of Bob alone, so his answer must not colour Ann's picture.
  for (const Chosen chosen : {Chosen{'A', LetterState::KNOWN}, Chosen{'P', LetterState::LEARNING},
                              Chosen{'E', LetterState::NOT_YET_SEEN}}) {
    SCOPED_TRACE(std::string(1, chosen.letter));
    // Squares are numbered from 0 in the order of the alphabet: A is 0, E is 4 and P is 15.
    const ProgressSquare square = progress_square(chosen.letter - 'A');
    // The square's corner is its state's colour, and its letter stands in it in another.
    EXPECT_EQ(colour_at(square.x + 1, square.y + 1), rgb(progress_colour(chosen.state)));
    // Counts the pixels that differ from the square's background; an empty square would give 0. It
    // shows that something is drawn, not which letter.
    int ink = 0;
    for (int y = square.y; y < square.y + square.height; ++y) {
      for (int x = square.x; x < square.x + square.width; ++x) {
        if (colour_at(x, y) != rgb(progress_colour(chosen.state))) ++ink;
      }
    }
    EXPECT_GT(ink, 50);
  }
  // The three mix-ups, in light red, on their three text rows under the legend.
  for (int row = 21; row <= 23; ++row) {
    // Text rows are 8 pixels high and counted from 1, so row 21 covers y from 160 to 167. Only the
    // amount of light red is measured, not the words.
    int red = 0;
    for (int y = (row - 1) * 8; y < row * 8; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) red += colour_at(x, y) == rgb(12) ? 1 : 0;
    }
    EXPECT_GT(red, 40) << "row " << row;
  }
}

}  // namespace
}  // namespace toly
