// The missing letter game through the headless driver, in both variants, with the clock frozen
// so that the letters are known: either case is right, the box shows the variant's case, keys
// that are no letter are ignored, a wrong letter asks again.
#include <gtest/gtest.h>

#include <string>

#include "activities/answer_tunes.hpp"
#include "app/title.hpp"
#include "support/audio_log.hpp"
#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

class MissingLetterTest : public ::testing::TestWithParam<int> {};

TEST_P(MissingLetterTest, WrongLettersAskAgainOtherKeysAreIgnoredAndEitherCaseIsRight) {
  const int selection = GetParam();
  RandomLetters random;
  const int first = random.first_letter();
  const int second = random.first_letter();
  const int missing = first + 2;
  const int wrong = missing % 26 + 1;
  // The other case than the letters shown is right too.
  const std::string right_key = selection == 7 ? capital(missing) : small(missing);
  HeadlessRun run("missing");
  const std::string script =
      enter_activity(selection) + "dump asking.raw\nwait 2000\n" +
      "key 5 [ ` space enter tab backspace up f1\nidle\ndump ignored.raw\n" + "key " +
      capital(wrong) + "\n" + wait_ticks(100) + "dump retry1.raw\nidle\ndump again1.raw\n" +
      "key " + small(wrong) + "\n" + wait_ticks(100) + "dump retry2.raw\nidle\ndump again2.raw\n" +
      "wait 1000\nkey " + right_key + "\n" + wait_ticks(JET_LANDED_TICKS) + "dump right.raw\n" +
      "idle\ndump next.raw\nkey esc\nidle\ndump menu.raw\nwait 4000\n";
  ASSERT_EQ(run.run(script, "--audio-log tune.log"), 3) << run.read("stderr.txt");
  expect_page(run, "asking.raw", expected_missing_letter(selection, first, MissingScreen::ASKING));
  expect_page(run, "ignored.raw", expected_missing_letter(selection, first, MissingScreen::ASKING));
  for (const char* n : {"1", "2"}) {
    expect_page(run, std::string("retry") + n + ".raw",
                expected_missing_letter(selection, first, MissingScreen::TRY_AGAIN));
    expect_page(run, std::string("again") + n + ".raw",
                expected_missing_letter(selection, first, MissingScreen::ASKING));
  }
  expect_page(run, "right.raw", expected_missing_letter(selection, first, MissingScreen::RIGHT));
  expect_page(run, "next.raw", expected_missing_letter(selection, second, MissingScreen::ASKING));
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
  // The ignored keys made no sound: after the title tune, two retry tunes and the reward.
  TuneState state;
  std::vector<NoteElement> expected;
  append_elements(expected, state, TITLE_TUNE);
  append_elements(expected, state, RETRY_TUNE);
  append_elements(expected, state, RETRY_TUNE);
  append_elements(expected, state, RIGHT_ANSWER_TUNE);
  const std::vector<LoggedElement> log = read_log(run.read("tune.log"));
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_TRUE(same_element(log[i], expected[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(BothVariants, MissingLetterTest, ::testing::Values(7, 8),
                         [](const auto& test) { return "Selection" + std::to_string(test.param); });

// Many puzzles in a row: each shows the letters the random draw gives, and the first letter is
// never Y or Z, so that two letters always follow it.
TEST(MissingLetterRoundsTest, EveryPuzzleStartsWithALetterFromAToX) {
  RandomLetters random;
  std::string script = enter_activity(8);
  std::vector<int> firsts;
  for (int round = 0; round < 16; ++round) {
    firsts.push_back(random.first_letter());
    script += "dump round" + std::to_string(round) + ".raw\nkey " + capital(firsts.back() + 2) +
              "\nidle\n";
  }
  HeadlessRun run("missing-rounds");
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_GE(firsts[static_cast<std::size_t>(round)], 1);
    EXPECT_LE(firsts[static_cast<std::size_t>(round)], 24);
    expect_page(
        run, "round" + std::to_string(round) + ".raw",
        expected_missing_letter(8, firsts[static_cast<std::size_t>(round)], MissingScreen::ASKING));
  }
}

}  // namespace
}  // namespace toly
