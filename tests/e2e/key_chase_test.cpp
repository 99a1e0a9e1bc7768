// KEY CHASE through the headless driver, with the clock frozen so that the random letters are
// known: a right key in either case, wrong keys of every kind, the same letter asked again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

// A letter other than `letter`.
int other_than(int letter) {
  return letter % 26 + 1;
}

void expect_page(const HeadlessRun& run, const std::string& file, const GraphicsPage& expected) {
  const GraphicsPage shown = as_page(run.bytes(file));
  EXPECT_EQ(shown, expected) << file << ": " << first_difference(shown, expected);
}

TEST(KeyChaseTest, EveryWrongKeyShowsTheRetryMessageAndTheSameLetterIsAskedAgain) {
  RandomLetters random;
  const int letter = random.chase_letter();
  const std::vector<std::string> wrong_keys = {
      capital(other_than(letter)), "5", "[", "`", "space", "enter", "up", "f1"};
  std::string script = enter_activity(2) + "dump asking.raw\n";
  for (std::size_t i = 0; i < wrong_keys.size(); ++i) {
    const std::string n = std::to_string(i);
    script += "key " + wrong_keys[i] + "\n" + wait_ticks(100) + "dump retry" + n + ".raw\nidle\n" +
              "dump again" + n + ".raw\n";
  }
  HeadlessRun run("chase-wrong");
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  expect_page(run, "asking.raw", expected_key_chase(letter, ChaseScreen::ASKING));
  for (std::size_t i = 0; i < wrong_keys.size(); ++i) {
    SCOPED_TRACE("key " + wrong_keys[i]);
    const std::string n = std::to_string(i);
    expect_page(run, "retry" + n + ".raw", expected_key_chase(letter, ChaseScreen::TRY_AGAIN));
    expect_page(run, "again" + n + ".raw", expected_key_chase(letter, ChaseScreen::ASKING));
  }
}

TEST(KeyChaseTest, RightKeysOfBothCasesArePraisedAndEachRoundAsksANewRandomLetter) {
  RandomLetters random;
  const int first = random.chase_letter();
  const int second = random.chase_letter();
  const int third = random.chase_letter();
  HeadlessRun run("chase-right");
  // A wrong key first: the letter stays, and the small letter is then right (once the retry
  // tune is over, so that the flight starts with the key).
  const std::string script = enter_activity(2) + "key " + capital(other_than(first)) +
                             "\nidle\nwait 500\nkey " + small(first) + "\n" +
                             wait_ticks(JET_LANDED_TICKS) +
                             "dump right1.raw\nidle\ndump asking2.raw\nkey " + capital(second) +
                             "\n" + wait_ticks(JET_LANDED_TICKS) + "dump right2.raw\nidle\n" +
                             "dump asking3.raw\nkey esc\nidle\ndump menu.raw\n";
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  expect_page(run, "right1.raw", expected_key_chase(first, ChaseScreen::RIGHT));
  expect_page(run, "asking2.raw", expected_key_chase(second, ChaseScreen::ASKING));
  expect_page(run, "right2.raw", expected_key_chase(second, ChaseScreen::RIGHT));
  expect_page(run, "asking3.raw", expected_key_chase(third, ChaseScreen::ASKING));
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
}

TEST(KeyChaseTest, EscapeAfterAWrongKeyReturnsToTheMenuWhereEnterStartsTheItemUnderTheCursor) {
  HeadlessRun run("chase-escape");
  ASSERT_EQ(run.run(enter_activity(2) + "key 7\nidle\nkey esc\nidle\ndump menu.raw\n" +
                    "key enter\nidle\ndump shapes.raw\n"),
            3);
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
  expect_page(run, "shapes.raw", expected_shapes_prompt());
}

// Enter typed ahead while KEY CHASE is left is read in the menu's first pass, which acts on the
// Selection from before: KEY CHASE starts again with a new round.
TEST(KeyChaseTest, EnterTypedAheadWithEscapeStartsKeyChaseAgain) {
  RandomLetters random;
  random.chase_letter();
  const int next_visit = random.chase_letter();
  HeadlessRun run("chase-again");
  ASSERT_EQ(run.run(enter_activity(2) + "key esc enter\nidle\ndump again.raw\n"), 3);
  expect_page(run, "again.raw", expected_key_chase(next_visit, ChaseScreen::ASKING));
}

}  // namespace
}  // namespace toly
