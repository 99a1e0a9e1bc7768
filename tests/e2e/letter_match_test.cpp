// The letter match game through the headless driver, in all four variants, with the clock frozen
// so that the random letters are known: the cursor walking and wrapping, a wrong box changing
// nothing, the praise screen and the next puzzle.
#include <gtest/gtest.h>

#include <string>

#include "support/expected_activities.hpp"
#include "support/headless_run.hpp"

namespace toly {
namespace {

using namespace toly::testing;

std::string spaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "key space\n";
  return keys;
}

class LetterMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(LetterMatchTest, TheCursorWalksAWrongBoxChangesNothingAndTheRightBoxIsPraised) {
  const int selection = GetParam();
  RandomLetters random;
  const RandomLetters::Puzzle first = random.letter_match_puzzle();
  const RandomLetters::Puzzle second = random.letter_match_puzzle();
  const int wrong_box = first.target_box % 3 + 1;
  HeadlessRun run("match");
  const std::string script =
      enter_activity(selection) + "dump box1.raw\n" + spaces(1) + "idle\ndump box2.raw\n" +
      spaces(1) + "idle\ndump box3.raw\n" + spaces(1) + "idle\ndump wrapped.raw\n" +
      spaces(wrong_box - 1) + "key enter\nidle\nwait 1000\ndump wrong.raw\n" +
      spaces((first.target_box - wrong_box + 3) % 3) + "key enter\n" +
      wait_ticks(JET_LANDED_TICKS) + "dump praise.raw\nidle\ndump next.raw\n" +
      "key esc\nidle\ndump menu.raw\n";
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  expect_page(run, "box1.raw", expected_letter_match(selection, first, 1, 14));
  expect_page(run, "box2.raw", expected_letter_match(selection, first, 2, 14));
  expect_page(run, "box3.raw", expected_letter_match(selection, first, 3, 14));
  expect_page(run, "wrapped.raw", expected_letter_match(selection, first, 1, 14));
  expect_page(run, "wrong.raw", expected_letter_match(selection, first, wrong_box, 14));
  expect_page(run, "praise.raw", expected_letter_match_praise(first.target()));
  // The next puzzle's captions are in the praise message's light magenta.
  expect_page(run, "next.raw", expected_letter_match(selection, second, 1, 13));
  EXPECT_EQ(as_page(run.bytes("menu.raw")), expected_menu(30, 25));
}

INSTANTIATE_TEST_SUITE_P(AllFourVariants, LetterMatchTest, ::testing::Values(3, 4, 5, 6),
                         [](const auto& test) { return "Selection" + std::to_string(test.param); });

TEST(LetterMatchLeavingTest, CaptionsShowAgainAfterTheGameIsLeftAndItStartsOverOnReturn) {
  RandomLetters random;
  random.letter_match_puzzle();
  const RandomLetters::Puzzle again = random.letter_match_puzzle();
  HeadlessRun run("match-leave");
  // Leave the picture game, look at a picture in SHAPES, come back to the picture game.
  const std::string script = enter_activity(5) + "key space esc\nidle\nkey enter\nidle\n" +
                             "key a\nidle\ndump shapes.raw\nkey esc\nidle\n" + spaces(6) +
                             "key enter\nidle\ndump again.raw\n";
  ASSERT_EQ(run.run(script), 3) << run.read("stderr.txt");
  expect_page(run, "shapes.raw", expected_shapes(1));
  expect_page(run, "again.raw", expected_letter_match(5, again, 1, 14));
}

}  // namespace
}  // namespace toly
